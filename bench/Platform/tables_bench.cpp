// Reading a Paradox table of many records: one pass over its blocks, so the
// time per record stays the same whatever the size of the table.
extern "C" {
#include <paradox.h>
}

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/tables/tablesource.h"

namespace {

// A table of `records` price rows (code, price) written with pxlib.
std::string WriteTable(int records) {
  const std::string path = "/tmp/tarivox_bench_tables_" + std::to_string(::getpid()) + "_" + std::to_string(records) + ".db";
  pxdoc_t* doc = PX_new();
  auto* f = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * 2, "fields"));
  f[0] = pxfield_t{PX_strdup(doc, "CODICE"), pxfAlpha, 12, 0};
  f[1] = pxfield_t{PX_strdup(doc, "PREZZO"), pxfNumber, 8, 0};
  std::remove(path.c_str());
  PX_create_file(doc, f, 2, path.c_str(), pxfFileTypNonIndexDB);
  std::vector<char> data(20);
  for (int i = 0; i < records; ++i) {
    std::fill(data.begin(), data.end(), '\0');
    std::string code = "C" + std::to_string(i);
    PX_put_data_alpha(doc, data.data(), 12, code.data());
    PX_put_data_double(doc, data.data() + 12, 8, i + 0.5);
    PX_put_record(doc, data.data());
  }
  PX_close(doc);
  PX_delete(doc);
  return path;
}

void BM_ParadoxTable(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string path = WriteTable(records);
  for (auto _ : state) {
    auto t = tarivox::OpenParadoxTable(path);
    benchmark::DoNotOptimize(t->RecordCount());
  }
  std::remove(path.c_str());
  state.SetComplexityN(records);
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ParadoxTable)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// Large buffers for a database's text and tables. They are taken straight
// from the system in 2 MiB-aligned blocks marked for huge pages: filling tens
// of megabytes then costs a few page faults instead of thousands, which is
// most of the time of a load on a virtual machine.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace tarivox {

// From this size on a buffer is a large block, of whole 2 MiB pages: one
// page fault for 2 MiB costs less than the 64 faults of 256 KiB in small
// pages, and the page cut short is given back with the block.
inline constexpr size_t kSogliaGrande = size_t{256} << 10;

// n bytes, 2 MiB-aligned; throws std::bad_alloc.
void* AllocaGrande(size_t n);
void LiberaGrande(void* p, size_t n) noexcept;
// Bytes of large buffers in use now and at most since the last reset (for measurements).
size_t MemoriaGrandeInUso();
size_t PiccoMemoriaGrande();
void AzzeraPiccoMemoriaGrande();

// While one of these lives, the large blocks this thread gives back are kept
// and handed out again (the smallest that fits, cut to size) instead of
// going back to the system; the rest go back when the last one ends. A block
// the system hands out anew is zeroed page by page, which on a virtual
// machine costs as much as filling it: the tables made late in a load reuse
// the pages of those dropped earlier (the lines, the sort keys).
class RiusoMemoriaGrande {
 public:
  RiusoMemoriaGrande();
  ~RiusoMemoriaGrande();
  RiusoMemoriaGrande(const RiusoMemoriaGrande&) = delete;
  RiusoMemoriaGrande& operator=(const RiusoMemoriaGrande&) = delete;
};

// Allocator that takes large blocks as above and small ones as usual.
template <class T>
struct AllocatoreGrande {
  using value_type = T;
  AllocatoreGrande() noexcept = default;
  template <class U>
  AllocatoreGrande(const AllocatoreGrande<U>&) noexcept {}
  T* allocate(size_t n) {
    size_t b = n * sizeof(T);
    if (b >= kSogliaGrande) return static_cast<T*>(AllocaGrande(b));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    size_t b = n * sizeof(T);
    if (b >= kSogliaGrande) {
      LiberaGrande(p, b);
    } else {
      std::allocator<T>().deallocate(p, n);
    }
  }
  template <class U>
  bool operator==(const AllocatoreGrande<U>&) const noexcept {
    return true;
  }
};

template <class T>
using VettoreBC3 = std::vector<T, AllocatoreGrande<T>>;

// An owned block of bytes of fixed size.
class BufferGrande {
 public:
  explicit BufferGrande(size_t n);
  ~BufferGrande();
  BufferGrande(const BufferGrande&) = delete;
  BufferGrande& operator=(const BufferGrande&) = delete;
  char* data() { return p_; }
  const char* data() const { return p_; }
  size_t size() const { return n_; }

 private:
  char* p_ = nullptr;
  size_t n_ = 0;
};

}  // namespace tarivox

/*
 * Holds one process-wide message sink behind a mutex: SetMessageSink swaps it, while ShowMessage
 * translates the caption and calls a copy of the sink, or else writes UTF-8 to standard error and
 * answers OK.
 */
#include "messagesink.h"

#include <iostream>
#include <mutex>

#include "codepage.h"
#include "traduzioni.h"

namespace tarivox {
namespace {
std::mutex g_mutex;
MessageSink g_sink;
}  // namespace

MessageSink SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  MessageSink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

int ShowMessage(const std::string& testo, const std::string& titolo0, unsigned flags) {
  // The fixed captions speak the edition's language, whoever shows the box.
  const std::string titolo = DidascaliaTradotta(titolo0);
  MessageSink sink;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The sink is copied so it runs unlocked, and so it may itself show messages or install
    // another sink.
    sink = g_sink;
  }
  if (sink) return sink(testo, titolo, flags);
  std::cerr << Cp1252ToUtf8(titolo) << ": " << Cp1252ToUtf8(testo) << std::endl;
  return id::OK;
}

}  // namespace tarivox

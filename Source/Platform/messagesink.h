// The one place through which the core shows a message box. The Qt program
// installs a sink that shows a real box; tests install one that records the
// calls and answers from a script. With no sink installed, messages go to
// standard error and the box answers OK.
#pragma once

#include <functional>
#include <string>

namespace tarivox {

// Windows message-box flags and button identifiers, which are the contract
// between the core and whoever shows the box.
namespace mb {
constexpr unsigned OK = 0x0;
constexpr unsigned OKCANCEL = 0x1;
constexpr unsigned YESNOCANCEL = 0x3;
constexpr unsigned YESNO = 0x4;
constexpr unsigned ICONERROR = 0x10;
constexpr unsigned ICONQUESTION = 0x20;
constexpr unsigned ICONWARNING = 0x30;
constexpr unsigned ICONINFORMATION = 0x40;
constexpr unsigned TASKMODAL = 0x2000;
}  // namespace mb

namespace id {
constexpr int OK = 1;
constexpr int CANCEL = 2;
constexpr int YES = 6;
constexpr int NO = 7;
}  // namespace id

// Text and caption are Windows-1252 bytes.
using MessageSink = std::function<int(const std::string& testo, const std::string& titolo, unsigned flags)>;

// Installs a sink and returns the previous one.
MessageSink SetMessageSink(MessageSink sink);
int ShowMessage(const std::string& testo, const std::string& titolo, unsigned flags);

}  // namespace tarivox

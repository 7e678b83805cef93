#pragma once
// Opening a web page in the system browser. Only plain http and https addresses are opened; the address
// goes to `xdg-open` as one argument, with no shell in between, so nothing in it can run a command.
#include <functional>
#include <string>
#include <string_view>

namespace hex {

class Log;

// Whether `address` may be opened: "http://" or "https://" (any case) followed by a host, at most
// kMaxWebAddressLength characters, printable ASCII only (no blanks, no control characters; other
// characters must be percent-encoded). On refusal `reason` says why.
constexpr std::size_t kMaxWebAddressLength = 2048;
bool isAllowedWebAddress(std::string_view address, std::string& reason);

// Opens the page, or writes one log line saying why it was refused or could not be opened.
// Returns whether the browser was started.
bool openWebPage(Log& log, std::string_view address);

// What starts the browser for an allowed address: xdg-open by default (none in the browser build, which
// sets one that opens a new tab, window.open). Tests put a recorder here (and an
// empty function back). It returns false with `error` set when the browser could not be started.
using WebPageLauncher = std::function<bool(const std::string& address, std::string& error)>;
void setWebPageLauncher(WebPageLauncher launcher);

// The address in a form safe to print in a log line: control characters shown as \xNN, cut when long.
std::string printableAddress(std::string_view address);

} // namespace hex

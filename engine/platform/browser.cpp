/*
 * Checks a web address and hands it to a browser. openWebPage first asks isAllowedWebAddress; an
 * accepted address goes to the launcher if one is set, and otherwise to a new xdg-open process, or
 * to a logged failure in the web build. Every way of failing writes one log line and returns
 * false. The launcher is a single function shared by the whole program and is read and set without
 * a lock.
 */
#include "engine/platform/browser.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

// A browser's page has no programs to start: there the web build sets the launcher (window.open).
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

// POSIX leaves this declaration to the program. It is passed on so that xdg-open inherits the
// environment.
extern char** environ;
#endif

namespace hex {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool isAllowedWebAddress(std::string_view address, std::string& reason) {
    if (address.empty()) {
        reason = "the address is empty";
        return false;
    }
    if (address.size() > kMaxWebAddressLength) {
        reason = "the address is longer than " + std::to_string(kMaxWebAddressLength) + " characters";
        return false;
    }
    // Read as unsigned, so bytes from 0x80 up compare as large values and not as negative ones.
    for (unsigned char ch : address) {
        if (ch == ' ') {
            reason = "the address contains a blank";
            return false;
        }
        if (ch < 0x20 || ch == 0x7f) {
            reason = "the address contains a control character";
            return false;
        }
        if (ch > 0x7e) {
            reason = "the address contains a character outside printable ASCII (percent-encode it)";
            return false;
        }
    }
    std::size_t rest = 0;
    if (startsWithNoCase(address, "https://"))
        rest = 8;
    else if (startsWithNoCase(address, "http://"))
        rest = 7;
    else {
        reason = "only http and https addresses are opened";
        return false;
    }
    const std::string_view afterScheme = address.substr(rest);
    const std::string_view host = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (host.empty() || host.front() == '@' || host.front() == ':') {
        reason = "the address names no host";
        return false;
    }
    // Browsers take a backslash for a slash in http addresses, so they could see a shorter host
    // than the one cut out here.
    if (host.find('\\') != std::string_view::npos) {
        reason = "the address contains a backslash in its host";
        return false;
    }
    reason.clear();
    return true;
}

std::string printableAddress(std::string_view address) {
    // Counts bytes of the address, not of the output: an escaped byte takes four characters.
    constexpr std::size_t kShown = 200;
    std::string out;
    for (std::size_t i = 0; i < address.size() && i < kShown; ++i) {
        const unsigned char ch = static_cast<unsigned char>(address[i]);
        if (ch < 0x20 || ch >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        } else {
            out += char(ch);
        }
    }
    if (address.size() > kShown) out += "...";
    return out;
}

namespace {
WebPageLauncher& launcher() {
    static WebPageLauncher l;
    return l;
}
} // namespace

void setWebPageLauncher(WebPageLauncher l) {
    launcher() = std::move(l);
}

bool openWebPage(Log& log, std::string_view address) {
    std::string reason;
    if (!isAllowedWebAddress(address, reason)) {
        log.write("Browser: refused to open \"" + printableAddress(address) + "\": " + reason);
        return false;
    }
    // A string_view need not end in a null character, but a program argument must. The copy also
    // gives argv the writable pointer it asks for.
    std::string url(address);
    if (launcher()) {
        std::string error;
        if (launcher()(url, error)) return true;
        log.write("Browser: could not open the page: " + error);
        return false;
    }
#ifdef __EMSCRIPTEN__
    log.write("Browser: could not open the page: no launcher is set");
    return false;
#else
    char program[] = "xdg-open";
    char* argv[] = {program, url.data(), nullptr};
    pid_t child = 0;
    // Searches PATH for the program and returns the error number itself, so errno is not
    // consulted.
    const int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        log.write("Browser: could not start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // xdg-open hands the page to the browser and exits; collect it so no zombie stays behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // True means that xdg-open was started; its exit status is not looked at.
    return true;
#endif
}

} // namespace hex

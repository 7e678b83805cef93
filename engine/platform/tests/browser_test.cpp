/*
 * Tests which web addresses are accepted and how a refusal is logged, without starting a browser.
 * A table of addresses runs through isAllowedWebAddress one case at a time, and a last test
 * follows a refused address through openWebPage to its log line.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/browser.h"

using namespace hex;

namespace {

struct AddressCase {
    std::string address;
    bool allowed;
    // Names the case in test listings (control characters made visible).
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << printableAddress(c.address); }
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, IsAllowedOnlyWhenSafe) {
    std::string reason;
    EXPECT_EQ(isAllowedWebAddress(GetParam().address, reason), GetParam().allowed) << GetParam().address;
    // A reason is given exactly when the address is refused.
    EXPECT_EQ(reason.empty(), GetParam().allowed) << reason;
}

// The explicit length of 21 keeps the null character in its string: 20 characters of address, then
// the null. In the last case the 8 characters of the scheme push a host of the maximum length over
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    ::testing::Values(AddressCase{"https://www.youtube.com/watch?v=abc123", true},
                      AddressCase{"http://example.org", true}, AddressCase{"HTTPS://Example.org/a%20b", true},
                      AddressCase{"", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false}, AddressCase{"--help", false},
                      AddressCase{"www.example.org", false}, AddressCase{"https://", false},
                      AddressCase{"https:///path", false}, AddressCase{"https://example.org/a b", false},
                      AddressCase{"https://example.org/\n--x", false},
                      AddressCase{std::string("https://example.org/\0x", 21), false},
                      AddressCase{"https://example.org/\x7f", false},
                      AddressCase{"https://ex\xc3\xa4mple.org", false},
                      AddressCase{"https://" + std::string(kMaxWebAddressLength, 'a'), false}));

TEST(OpenWebPage, RefusesWithOneReadableLogLine) {
    Log log;
    log.setEcho(false);
    // The scheme is wrong too, but characters are checked first, so the reason names the control
    // character. Printed raw, this sequence would clear a terminal.
    EXPECT_FALSE(openWebPage(log, "ftp://example.org/\x1b[2J"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0],
        "Browser: refused to open \"ftp://example.org/\\x1B[2J\": the address contains a control character");
}

} // namespace

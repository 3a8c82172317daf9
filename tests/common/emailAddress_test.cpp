// The e-mail address check of the helper module: at least 6 characters, the
// first "@" at position 3 or later, the first "." at position 6 or later
// (positions from 1), and no trimming.
#include "common/utility.h"

#include "platform/ui/instances.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct AddressCase
{
    const char *address;
    bool accepted;
};

void PrintTo(const AddressCase &c, std::ostream *os)
{
    *os << '"' << c.address << '"';
}

class EmailAddressCheck : public ::testing::TestWithParam<AddressCase>
{
protected:
    void TearDown() override { platform::ui::destroyAllInstances(); }
};

TEST_P(EmailAddressCheck, FollowsTheLengthAndPositionRules)
{
    const AddressCase &c = GetParam();
    EXPECT_EQ(utilityFM()->verificaAdresaEmail(QString::fromUtf8(c.address)), c.accepted) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmailAddressCheck,
    ::testing::Values(
        AddressCase{"ion@firma.ro", true},
        AddressCase{"ab@cd.ro", true},      // "@" at 3 and "." at 6: both limits
        AddressCase{"ab@cd.", true},        // exactly 6 characters
        AddressCase{"ab@c.ro", false},      // "." at 5
        AddressCase{"a@bcd.ro", false},     // "@" at 2
        AddressCase{"@bcdef.ro", false},    // "@" first
        AddressCase{"ion.pop@firma.ro", false}, // the rule refuses a "." before position 6 anywhere
        AddressCase{"ab@c.", false},        // 5 characters
        AddressCase{"", false},
        AddressCase{"abcdefgh", false},     // no "@", no "."
        AddressCase{"abc@defgh", false},    // no "."
        AddressCase{"abc.defgh", false},    // no "@"
        AddressCase{" ab@c.ro", true},      // not trimmed: the space moves "@" to 4 and "." to 6
        AddressCase{"ion@firma.ro; ana@firma.ro", true}));

} // namespace

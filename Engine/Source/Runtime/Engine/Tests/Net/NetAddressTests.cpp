/*
 * Checks that address text is parsed strictly, prints back in one normal form, and compares and
 * hashes by value. Two parameterized suites feed tables of text to FNetAddress::Parse: one holds
 * accepted text with the expected family, port and printed form, the other holds text that must be
 * refused. Plain tests then cover null and non-ASCII input, equality, hashing and the unset
 * address.
 */
#include "Net/NetAddress.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace
{
struct FAddressCase
{
    const char* Text;
    ENetAddressFamily Family;
    uint16 Port;
    // How the address prints back; the normal form of the input.
    const char* Printed;
};

class NetAddressParse : public testing::TestWithParam<FAddressCase>
{
};

TEST_P(NetAddressParse, ParsesAndPrintsTheNormalForm)
{
    const FAddressCase& Case = GetParam();
    FNetAddress Address;
    ASSERT_TRUE(FNetAddress::Parse(Case.Text, Address)) << Case.Text;
    EXPECT_EQ(Address.Family, Case.Family);
    EXPECT_EQ(Address.Port, Case.Port);
    EXPECT_EQ(Address.ToUtf8(), Case.Printed);

    // Parsing the printed form must give back an equal address, so printing loses nothing.
    FNetAddress Again;
    ASSERT_TRUE(FNetAddress::Parse(Address.ToString(), Again));
    EXPECT_EQ(Again, Address);
}

// Covers both ends of the port range and the rewriting of loose input: port 007 prints as 7, and
// 2001:DB8:0:0:0:0:0:1 prints in lower case with its run of zeros folded to "::".
INSTANTIATE_TEST_SUITE_P(
    Valid, NetAddressParse,
    testing::Values(FAddressCase{"127.0.0.1:7777", ENetAddressFamily::IPv4, 7777, "127.0.0.1:7777"},
                    FAddressCase{"0.0.0.0:0", ENetAddressFamily::IPv4, 0, "0.0.0.0:0"},
                    FAddressCase{"255.255.255.255:65535", ENetAddressFamily::IPv4, 65535, "255.255.255.255:65535"},
                    FAddressCase{"10.1.2.3:007", ENetAddressFamily::IPv4, 7, "10.1.2.3:7"},
                    FAddressCase{"[::1]:7777", ENetAddressFamily::IPv6, 7777, "[::1]:7777"},
                    FAddressCase{"[::]:1", ENetAddressFamily::IPv6, 1, "[::]:1"},
                    FAddressCase{"[2001:DB8:0:0:0:0:0:1]:80", ENetAddressFamily::IPv6, 80, "[2001:db8::1]:80"},
                    FAddressCase{"[::ffff:1.2.3.4]:9", ENetAddressFamily::IPv6, 9, "[::ffff:1.2.3.4]:9"}));

class NetAddressRejects : public testing::TestWithParam<const char*>
{
};

TEST_P(NetAddressRejects, BadTextFailsAndLeavesTheAddressUnset)
{
    // Starts from a valid address, so the IsValid check below shows that a failed parse clears the
    // output instead of leaving the old value in it.
    FNetAddress Address = FNetAddress::IPv4Loopback(1);
    EXPECT_FALSE(FNetAddress::Parse(GetParam(), Address)) << GetParam();
    EXPECT_FALSE(Address.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Invalid, NetAddressRejects,
                         testing::Values("", ":", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1",
                                         "127.0.0.1:+80", "127.0.0.1:80 ", " 127.0.0.1:80", "127.0.0.1:8a",
                                         "127.0.0.1:123456", "256.0.0.1:80", "1.2.3:80", "1.2.3.4.5:80", "localhost:80",
                                         "::1:80", "[::1]", "[::1]:", "[::1:80", "[::1]80", "[fe80::1%eth0]:80",
                                         "[::g]:80", "[127.0.0.1]:80", "1.2.3.4:80:90", "[::1]:80x",
                                         "111111111111111111111111111111111111111111111111111111111111.1.1.1:1"));

TEST(NetAddress, NullAndNonAsciiTextFail)
{
    FNetAddress Address;
    EXPECT_FALSE(FNetAddress::Parse(static_cast<const char*>(nullptr), Address));
    // U+0661 is a decimal digit to Unicode but not an ASCII one, so it must not be taken for a 1.
    EXPECT_FALSE(FNetAddress::Parse(FString(TEXT("127.0.0.\u0661:80")), Address));
    // The text has 12 characters; the explicit length of 13 keeps the zero after them, which must
    // count as trailing text and not as an end mark.
    EXPECT_FALSE(FNetAddress::Parse(FString(std::u16string(u"127.0.0.1:80\0", 13)), Address));
    EXPECT_TRUE(FNetAddress::Parse(FString(TEXT("127.0.0.1:80")), Address));
}

TEST(NetAddress, ComparesAndHashesByFamilyBytesAndPort)
{
    const FNetAddress A = FNetAddress::IPv4Loopback(7777);
    const FNetAddress SamePort = FNetAddress::IPv4(127, 0, 0, 1, 7777);
    const FNetAddress OtherPort = FNetAddress::IPv4Loopback(7778);
    const FNetAddress OtherHost = FNetAddress::IPv4(127, 0, 0, 2, 7777);
    const FNetAddress V6 = FNetAddress::IPv6Loopback(7777);

    EXPECT_EQ(A, SamePort);
    EXPECT_EQ(GetTypeHash(A), GetTypeHash(SamePort));
    EXPECT_NE(A, OtherPort);
    EXPECT_NE(A, OtherHost);
    EXPECT_NE(A, V6);
    EXPECT_NE(A, FNetAddress());

    // Five insertions leave four entries because A and SamePort are equal and hash alike.
    std::unordered_set<FNetAddress> Set{A, SamePort, OtherPort, OtherHost, V6};
    EXPECT_EQ(Set.size(), 4u);
    EXPECT_EQ(FNetAddress().ToUtf8(), "(none)");
}
} // namespace

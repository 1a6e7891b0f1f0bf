/*
 * Checks that password hashes in the encoded Argon2id text form are written and matched as
 * expected. Fixed hashes show that stored ones keep matching, while fresh ones are verified both
 * by PasswordMatches and by libsodium directly. The remaining tests give PasswordMatches broken
 * text, or hashes made by the argon2 library with other parameters, and expect a plain false even
 * for the right password.
 */
#include "localserver/storage/secrets.h"

#include <string>
#include <vector>

#include <argon2.h>
#include <gtest/gtest.h>
#include <sodium.h>

namespace vintaro::test {
namespace {

using localserver::HashPassword;
using localserver::PasswordCost;
using localserver::PasswordMatches;

// Written by libsodium, as hashes stored before were.
constexpr std::string_view kStandard =
    "$argon2id$v=19$m=65536,t=2,p=1$LnYBr+Q7tzT2rS4FM0ksVA$r2xBuP42CsMjZtxkyeQLGtbfMy20PEi6xsMoy3nGhBQ";
constexpr std::string_view kMinimal =
    "$argon2id$v=19$m=8,t=1,p=1$xYP5eSVMkf39awW2q+tlBQ$Nisuk6LF/ddH9QVLer/mVxBa4SdjcVX+sHWYqp0xqto";
constexpr std::string_view kEmpty =
    "$argon2id$v=19$m=8,t=1,p=1$qP3s6csFp4MM3iaDJ29XoQ$ItXx1twZL5sS2+x7xXoQhncMTN/2wkGhAxlAc9dvmEw";

class Secrets : public testing::Test {
protected:
    // Runs before each test, so several tests in one process make this call repeatedly.
    void SetUp() override { localserver::InitializeSecrets(); }
};

TEST_F(Secrets, HashesWrittenBeforeStillMatch) {
    struct Case {
        std::string_view password;
        std::string_view hash;
        bool matches;
    };
    // Each stored hash is tried with its own password and with a wrong one, so a constant answer
    // cannot pass. The pairs cover the standard cost, letters beyond ASCII, and the empty
    // password, which a single space must not equal.
    for (const Case& c : {Case{"correct horse", kStandard, true}, Case{"correct horsf", kStandard, false},
                          Case{"pässwörd", kMinimal, true}, Case{"passwort", kMinimal, false}, Case{"", kEmpty, true},
                          Case{" ", kEmpty, false}}) {
        EXPECT_EQ(PasswordMatches(c.password, std::string(c.hash)), c.matches) << c.password << " " << c.hash;
    }
}

TEST_F(Secrets, NewHashesAreWrittenAsBeforeAndCheckedAlikeByLibsodium) {
    for (const PasswordCost cost : {PasswordCost::Standard, PasswordCost::Minimal}) {
        const std::string hash = HashPassword("correct horse", cost);
        // Same password and cost again: only a salt drawn anew for each call makes the two texts
        // differ.
        const std::string other = HashPassword("correct horse", cost);
        SCOPED_TRACE(hash);
        const std::string_view prefix =
            cost == PasswordCost::Standard ? "$argon2id$v=19$m=65536,t=2,p=1$" : "$argon2id$v=19$m=8,t=1,p=1$";
        EXPECT_TRUE(hash.starts_with(prefix));
        // 16 bytes of salt and 32 of hash, without padding.
        EXPECT_EQ(hash.size() - hash.rfind('$', hash.rfind('$') - 1), 1 + 22 + 1 + 43);
        EXPECT_NE(hash, other);
        // libsodium returns 0 for a match; 13 is the password's length in bytes, without the
        // terminating NUL.
        EXPECT_EQ(crypto_pwhash_str_verify(hash.c_str(), "correct horse", 13), 0);
        EXPECT_NE(crypto_pwhash_str_verify(hash.c_str(), "correct horsf", 13), 0);
        EXPECT_TRUE(PasswordMatches("correct horse", hash));
        EXPECT_FALSE(PasswordMatches("correct horsf", hash));

        // Has the prefix and length of a real hash, yet the password behind the real one must not
        // match it, here or in libsodium.
        const std::string unmatchable = localserver::UnmatchableHash(cost);
        EXPECT_TRUE(unmatchable.starts_with(prefix));
        EXPECT_EQ(unmatchable.size(), hash.size());
        EXPECT_FALSE(PasswordMatches("correct horse", unmatchable));
        EXPECT_NE(crypto_pwhash_str_verify(unmatchable.c_str(), "correct horse", 13), 0);
    }
}

TEST_F(Secrets, AMalformedOrAbsurdHashMatchesNothing) {
    const std::string minimal(kMinimal);
    // Searching from 20 skips the dollar signs at 0, 9 and 14 and finds the one at 26, so the tail
    // is the salt and the hash, each with its sign in front.
    const std::string tail = minimal.substr(minimal.find("$", 20));
    // The whole text has 93 characters: 27 up to the salt, 22 of salt, a dollar sign and 43 of
    // hash. Dropping 44 thus removes the hash with its sign, and keeping 27 leaves the parameters
    // alone.
    const std::vector<std::string> malformed = {
        std::string(),
        minimal.substr(0, minimal.size() - 1),
        minimal.substr(0, minimal.size() - 44),
        minimal.substr(0, 27),
        minimal + "=",
        minimal + "$",
        minimal + "AA",
        "$argon2i$v=19$m=8,t=1,p=1" + tail,
        "$argon2id$v=16$m=8,t=1,p=1" + tail,
        "$argon2id$m=8,t=1,p=1" + tail,
        "$argon2id$v=19$m=08,t=1,p=1" + tail,
        "$argon2id$v=19$m=8,t=0,p=1" + tail,
        "$argon2id$v=19$m=8,t=1,p=0" + tail,
        "$argon2id$v=19$m=4,t=1,p=1" + tail,
        "$argon2id$v=19$m=4294967295,t=1,p=1" + tail,
        "$argon2id$v=19$m=99999999999999999999,t=1,p=1" + tail,
        "$argon2id$v=19$m=8,t=4294967295,p=1" + tail,
        "$argon2id$v=19$m=8,t=1,p=16777215" + tail,
        "$argon2id$v=19$m=8,t=1,p=1$$" + minimal.substr(minimal.rfind('$') + 1),
        "$argon2id$v=19$m=8,t=1,p=1$xYP5eSVMkf39awW2q+tl!Q" + minimal.substr(minimal.rfind('$')),
        "$argon2id$v=19$m=8,t=1,p=1$xYP5eSVMkf39awW2q+tlBQ==" + minimal.substr(minimal.rfind('$')),
        "$argon2id$v=19$m=8,t=1,p=1$xYP5eSVMkf39awW2q+tlBQ$AAAA"};
    for (const std::string& hash : malformed) {
        // This password matches the intact kMinimal, so a parser that overlooked a flaw, say by
        // reading m=08 as 8, would answer true here.
        EXPECT_FALSE(PasswordMatches("pässwörd", hash)) << hash;
    }
}

// Well formed, and matched by the password, but not of the shape or within the cost that this server writes: one
// lane, 16 bytes of salt, 32 of hash, at most the standard cost's passes and memory.
TEST_F(Secrets, AHashOfAnotherShapeOrAHigherCostMatchesNothing) {
    struct Case {
        std::uint32_t passes;
        std::uint32_t kibibytes;
        std::uint32_t lanes;
        std::size_t saltBytes;
        std::size_t hashBytes;
    };
    // The first case is the accepted shape and shows that the setup itself can match. Two lanes
    // come with 16 KiB because Argon2 needs at least 8 KiB for each lane.
    for (const Case& c :
         {Case{1, 8, 1, 16, 32}, Case{1, 16, 2, 16, 32}, Case{1, 8, 1, 8, 32}, Case{1, 8, 1, 32, 32},
          Case{1, 8, 1, 16, 16}, Case{1, 8, 1, 16, 64}, Case{3, 8, 1, 16, 32}, Case{1, 2 * 65536, 1, 16, 32}}) {
        const std::vector<unsigned char> salt(c.saltBytes, 7);
        std::string hash(argon2_encodedlen(c.passes, c.kibibytes, c.lanes, static_cast<std::uint32_t>(c.saltBytes),
                                           static_cast<std::uint32_t>(c.hashBytes), Argon2_id),
                         '\0');
        // The length is 10 because ä and ö take two bytes each in UTF-8.
        ASSERT_EQ(argon2id_hash_encoded(c.passes, c.kibibytes, c.lanes, "pässwörd", 10, salt.data(), salt.size(),
                                        c.hashBytes, hash.data(), hash.size()),
                  ARGON2_OK);
        // The buffer has room for a terminating NUL, which must go, or it would count as part of
        // the hash.
        hash.resize(hash.find('\0'));
        const bool written =
            c.passes == 1 && c.kibibytes == 8 && c.lanes == 1 && c.saltBytes == 16 && c.hashBytes == 32;
        EXPECT_EQ(PasswordMatches("pässwörd", hash), written) << hash;
    }
}

}  // namespace
}  // namespace vintaro::test

/*
 * Checks the digest function against known answers at lengths that take different paths through
 * its block loop and its padding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sha256.h"

namespace {

std::string hashOf(const std::string& text) {
    return sha256Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Published test vectors, chosen to cover one block, a tail that needs a
// second padding block, and many whole blocks.
TEST(Sha256, MatchesPublishedVectors) {
    EXPECT_EQ(hashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes is the shortest tail whose length field no longer fits in the first block.
    EXPECT_EQ(hashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 112 bytes: one whole block, then a tail of 48 that fits one padded block.
    EXPECT_EQ(hashOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
                     "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    // 1000000 is 15625 blocks of 64 exactly, so the last block holds only padding.
    EXPECT_EQ(hashOf(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// With size 0 neither loop over the data runs, so the pointer is not read.
TEST(Sha256, NullDataOfNoBytesIsTheEmptyDigest) {
    EXPECT_EQ(sha256Hex(nullptr, 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace

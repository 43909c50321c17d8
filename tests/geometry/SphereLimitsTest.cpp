#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>

#include "MeshTestSupport.h"
#include "Sphere.h"

// Counts whose lists could not exist. Every allocation of this program comes
// through the operator new below, which refuses any request above 256 MiB
// with std::bad_alloc, as a heap that has run out would, and keeps the
// largest request: a sphere that sets out to fill lists of gigabytes is seen
// asking for them, without the memory ever being touched. The tests run on
// one thread.

namespace {

constexpr std::size_t kLargestGrant = std::size_t{256} << 20;
std::size_t largestRequest = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (size > largestRequest) {
        largestRequest = size;
    }
    if (size <= kLargestGrant) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

struct CountCase {
    int sectors;
    int stacks;
    bool smooth;
};

// The largest meshes have 268,435,455 vertices, (2^31 - 1) / 8: smooth
// (S + 1)(T + 1), faceted 2S(2T - 1), or 3S with one stack.
const CountCase kLargest[] = {
    {14350, 18704, true},  // 14351 x 18705 vertices
    {262657, 256, false},  // 2 x 262657 x 511 = 268,435,454 vertices
    {89478485, 1, false},  // 3 x 89478485
};

const CountCase kTooLarge[] = {
    {14351, 18704, true},     {14350, 18705, true},      {262658, 256, false}, {262657, 257, false},
    {89478486, 1, false},     {INT_MAX, 18, false},      {18, INT_MAX, false}, {INT_MAX, 18, true},
    {INT_MAX, INT_MAX, true}, {INT_MAX, INT_MAX, false},
};

TEST(SphereLimits, TheLargestCountsSetOutToFillTheirLists) {
    for (const CountCase& c : kLargest) {
        SCOPED_TRACE(testing::Message()
                     << c.sectors << "x" << c.stacks << (c.smooth ? " smooth" : " faceted"));
        largestRequest = 0;
        EXPECT_THROW(Sphere(1.0f, c.sectors, c.stacks, c.smooth, 2), std::bad_alloc);
        EXPECT_GT(largestRequest, kLargestGrant);
    }
}

TEST(SphereLimits, LargerCountsAreRefusedBeforeAnyList) {
    for (const CountCase& c : kTooLarge) {
        SCOPED_TRACE(testing::Message()
                     << c.sectors << "x" << c.stacks << (c.smooth ? " smooth" : " faceted"));
        largestRequest = 0;
        // Caught so that every case is told, should one set out to allocate.
        try {
            Sphere sphere(1.0f, c.sectors, c.stacks, c.smooth, 2);
            // Generating again refuses the same.
            if (c.smooth) {
                sphere.generateSmooth();
            } else {
                sphere.generateFaceted();
            }
            EXPECT_LE(largestRequest, std::size_t{64} << 10);
            EXPECT_TRUE(meshIsEmpty(sphere));
            EXPECT_EQ(sphere.getSectorCount(), c.sectors);
            EXPECT_EQ(sphere.getStackCount(), c.stacks);
            expectReportCountsTheLists(sphere);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "threw " << error.what() << " after asking for " << largestRequest
                          << " bytes";
        }
    }
}

}  // namespace

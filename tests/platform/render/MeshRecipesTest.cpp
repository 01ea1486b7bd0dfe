/*
 * Builds meshes from named recipes and checks their geometry, their repeatability and how they are
 * shared. Make gives a new mesh for a name, size and seed, while Shared hands out the same mesh
 * for as long as someone holds it. The geometry tests walk the vertices and compare them with the
 * size that was asked for, whose box is centred on x and z and stands on y 0. Tests that ask for
 * an unknown recipe hold a warning capture while they do so.
 */
#include "platform/render/MeshRecipes.h"
#include "WarningCapture.h"
#include "platform/render/SceneryRecipes.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Mesh;
using engine::MeshRecipes;
using engine::Vector3;

namespace {

// Sizes a recipe is asked for in the game: a truck's bed, a trailer's deck, a tree, a sign.
const Vector3 Sizes[] = {{2.04f, 0.9f, 3.36f}, {2.08f, 1.5f, 6.4f}, {3.5f, 7.0f, 3.5f}, {1.2f, 2.6f, 0.2f}};

// Runs each listed recipe at all the sizes, even those unlike its subject, so a new recipe has to
// cope with a sign 0.2 m deep as well as a 7 m tall tree.
TEST(MeshRecipesTest, EveryRecipeFillsItsBoxWithAWholeMeshTheSameEachTime) {
    for (const std::string& name : MeshRecipes::Names())
        for (Vector3 size : Sizes) {
            std::shared_ptr<Mesh> mesh = MeshRecipes::Make(name, size, 7);
            ASSERT_TRUE(mesh) << name;
            ASSERT_FALSE(mesh->Indices.empty()) << name;
            // Indices are read in threes as triangles, and each must point at an existing vertex.
            ASSERT_EQ(mesh->Indices.size() % 3, 0u) << name;
            for (std::uint32_t i : mesh->Indices)
                ASSERT_LT(i, mesh->Vertices.size()) << name;
            // Within the box, give or take the few centimetres of a sign's face or a hoop.
            const float slack = 0.06f;
            // For the first size this allows x up to 1.02 + 0.06 = 1.08 either way, and y from
            // -0.06 to 0.96.
            for (const engine::Vertex& v : mesh->Vertices) {
                EXPECT_LE(std::abs(v.Position.x), size.x / 2 + slack) << name;
                EXPECT_LE(std::abs(v.Position.z), size.z / 2 + slack) << name;
                EXPECT_GE(v.Position.y, -slack) << name;
                EXPECT_LE(v.Position.y, size.y + slack) << name;
                EXPECT_NEAR(v.Normal.Length(), 1.0f, 1e-3f) << name;
            }
            std::shared_ptr<Mesh> again = MeshRecipes::Make(name, size, 7);
            // Counts are compared first, and ASSERT stops the test on a mismatch, so the loop
            // below cannot index past the end of the second mesh.
            ASSERT_EQ(again->Vertices.size(), mesh->Vertices.size()) << name;
            for (size_t i = 0; i < mesh->Vertices.size(); ++i)
                ASSERT_EQ(again->Vertices[i].Position, mesh->Vertices[i].Position) << name;
        }
}

// A load reaches the whole bed: it reads as a full load, not a piece lost on it.
TEST(MeshRecipesTest, CargoLoadsSpreadOverTheBedAndUpToTheirHeight) {
    for (const char* name :
         {"Crates", "Barrels", "Machines", "Logs", "Pipes", "Steel", "Boxes", "Tanks", "Engines"})
        for (Vector3 size : {Sizes[0], Sizes[1]}) {
            std::shared_ptr<Mesh> load = MeshRecipes::Make(name, size);
            // Starts the bounds inside out so that the first vertex sets both corners. A mesh with
            // no vertices would leave a negative extent and fail the checks below.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi = lo * -1.0f;
            for (const engine::Vertex& v : load->Vertices) {
                lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y),
                      std::min(lo.z, v.Position.z)};
                hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y),
                      std::max(hi.z, v.Position.z)};
            }
            // On the first bed the load must span more than 1.53 m of 2.04 in width and 2.52 m of
            // 3.36 in length, and rise above 0.54 m of 0.9.
            EXPECT_GT(hi.x - lo.x, size.x * 0.75f) << name;
            EXPECT_GT(hi.z - lo.z, size.z * 0.75f) << name;
            EXPECT_GT(hi.y, size.y * 0.6f) << name;
        }
}

TEST(MeshRecipesTest, SeedsVaryTheLookButNotTheKind) {
    auto a = MeshRecipes::Make("BroadleafTree", Sizes[2], 1),
         b = MeshRecipes::Make("BroadleafTree", Sizes[2], 2);
    // Different vertex counts already settle it and skip the loop, so positions are compared only
    // when both meshes have the same number.
    bool differ = a->Vertices.size() != b->Vertices.size();
    for (size_t i = 0; !differ && i < a->Vertices.size(); ++i)
        differ = !(a->Vertices[i].Position == b->Vertices[i].Position);
    EXPECT_TRUE(differ);
}

TEST(MeshRecipesTest, AGuardRailRunsThroughItsPointsAndAnEmptyOneIsEmpty) {
    std::vector<Vector3> points = {{0, 0, 0}, {0, 0.5f, 3}, {1, 1, 6}};
    std::shared_ptr<Mesh> rail = engine::SceneryRecipes::GuardRail(points, 0.9f);
    engine::MeshBounds bounds = rail->Bounds();
    EXPECT_NEAR(bounds.Centre.z, 3.0f, 0.2f);
    // The end points are sqrt(1 + 1 + 36) = 6.16 m apart, so a sphere around the whole rail needs
    // a radius of at least 3.08.
    EXPECT_GT(bounds.Radius, 3.0f);
    // No points still give a mesh object, with no vertices in it, so callers need not check for
    // null.
    EXPECT_TRUE(engine::SceneryRecipes::GuardRail({}, 0.9f)->Vertices.empty());
}

TEST(MeshRecipesTest, AMadeMeshHoldsNoStorageBeyondItsVertices) {
    for (const char* name : {"Barrels", "PineTree", "GateHouse"}) {
        std::shared_ptr<Mesh> mesh = MeshRecipes::Make(name, Sizes[1]);
        // Equal capacity and size mean that no spare memory from growing the vectors stays with
        // the mesh.
        EXPECT_EQ(mesh->Vertices.capacity(), mesh->Vertices.size()) << name;
        EXPECT_EQ(mesh->Indices.capacity(), mesh->Indices.size()) << name;
    }
}

TEST(MeshRecipesTest, SharedGivesOneMeshPerNameSizeAndSeedWhileItIsHeld) {
    std::shared_ptr<Mesh> logs = MeshRecipes::Shared("Logs", Sizes[0], 3);
    ASSERT_TRUE(logs);
    EXPECT_EQ(MeshRecipes::Shared("Logs", Sizes[0], 3), logs);
    EXPECT_NE(MeshRecipes::Shared("Logs", Sizes[1], 3), logs) << "another size";
    EXPECT_NE(MeshRecipes::Shared("Logs", Sizes[0], 4), logs) << "another seed";
    EXPECT_NE(MeshRecipes::Shared("Pipes", Sizes[0], 3), logs) << "another recipe";
    EXPECT_NE(MeshRecipes::Make("Logs", Sizes[0], 3), logs) << "Make gives a mesh of its own";

    // Taken before the reset, since the mesh may be gone afterwards and the rebuilt one is
    // compared with this count.
    const size_t vertices = logs->Vertices.size();
    // A weak pointer watches the mesh without keeping it alive, so it expires only if the cache
    // holds no owning pointer either.
    std::weak_ptr<Mesh> held = logs;
    logs.reset();
    EXPECT_TRUE(held.expired()) << "the cache does not keep a mesh nobody uses";
    EXPECT_EQ(MeshRecipes::Shared("Logs", Sizes[0], 3)->Vertices.size(), vertices) << "made again, the same";
    testsupport::WarningCapture warnings;
    EXPECT_EQ(MeshRecipes::Shared("Spaceship", Sizes[0]), nullptr);
}

TEST(MeshRecipesTest, AnUnknownNameWarnsAndGivesNothing) {
    // Has to exist before Make is called, so that the warning naming the recipe is there to be
    // checked.
    testsupport::WarningCapture warnings;
    EXPECT_EQ(MeshRecipes::Make("Spaceship", {1, 1, 1}), nullptr);
    EXPECT_TRUE(warnings.Saw("'Spaceship'"));
    EXPECT_FALSE(MeshRecipes::Has("Spaceship"));
    EXPECT_TRUE(MeshRecipes::Has("Logs"));
}

} // namespace

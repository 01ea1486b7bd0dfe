#include "LevelFixture.h"

#include "platform/engine/World.h"

namespace {

using testsupport::LevelChoice;

class LevelFlowTest : public testsupport::LevelFixture {};

TEST_F(LevelFlowTest, HillLevelOneLoadsWithTheTruckOnItsMarker) {
    Play({});
    EXPECT_EQ(Level().SelectedLevel, 0);
    EXPECT_EQ(Level().SelectedTruck, 0);
    EXPECT_EQ(Level().SelectedTrailer, 3);
    EXPECT_TRUE(Game->IsActive("Truck1"));
    EXPECT_TRUE(Game->IsActive("FirstPersonCharacter"));
    IntoTheTruck();
    EXPECT_TRUE(Game->IsActive("CargoSelectionPanel1"));
}

} // namespace

#include "core/SaveContainer.h"

#include <gtest/gtest.h>

using Corvel::SaveContainer;

TEST(SaveContainer, NewContainerTextHasTheSaveKeyOrder) {
    SaveContainer c;
    c.appVersion = "0.4";
    EXPECT_EQ(c.ToText(),
              R"({"appVersion":"0.4","isGdprAccepted":true,"listenToGdprEvent":true,"isFirstLaunch":true,)"
              R"("settings":{"isVibrationsOn":true,"isSoundsOn":true},"progression":{"currentFarmIndex":0,)"
              R"("onBoardingStep":0,"surveyShown":false,"farmsData":[],"inventoryData":{"resources":[],)"
              R"("farmObjects":[]},"experienceData":{"currentXP":0,"currentLevel":0},)"
              R"("upgradesData":{"upgradesData":{}}}})");
}

TEST(SaveContainer, FilledContainerRoundTripsWithKindsAsNumbersAndUpgradeKeysAsNames) {
    SaveContainer c;
    c.appVersion = "0.4";
    Agrimo::FarmData farm;
    farm.money = 1234567890123;
    farm.gridData.GridObjectDatas.push_back({3, 4, 90.f, Agrimo::Type::Fish});
    farm.gridData.gridProgressionData.gridExpansionsData.push_back({true});
    farm.requestsData.createdRequests.push_back({{{"Egg", 5}}, true, 2});
    c.progression.farmsData = {farm, Agrimo::FarmData{}};
    c.progression.inventoryData.farmObjects.push_back({"HoneyLand", Agrimo::Type::Honey, 3});
    c.progression.upgradesData.upgradesData = {{Agrimo::Type::Honey, 0}, {Agrimo::Type::Cow, 2}};

    std::string text = c.ToText();
    EXPECT_NE(text.find(R"({"X":3,"Y":4,"YRotation":90.0,"Type":5})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("upgradesData":{"upgradesData":{"Honey":0,"Cow":2}})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"id":"HoneyLand","type":0,"count":3})"), std::string::npos) << text;

    SaveContainer back;
    platform::ReadErrors errors;
    ASSERT_TRUE(SaveContainer::FromText(text, back, errors)) << errors.Summary();
    EXPECT_EQ(back.ToText(), text);
    EXPECT_EQ(back.progression.farmsData[0].money, 1234567890123);
}

TEST(SaveContainer, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    SaveContainer c;
    platform::ReadErrors errors;
    ASSERT_TRUE(SaveContainer::FromText(R"({"appVersion":"0.4","extra":[1,2],"progression":{"farmsData":[{}]}})",
                                        c, errors));
    EXPECT_TRUE(c.isGdprAccepted);
    ASSERT_EQ(c.progression.farmsData.size(), 1u);
    EXPECT_EQ(c.progression.farmsData[0].money, 50);
}

TEST(SaveContainer, DamagedOrMistypedTextIsRefused) {
    const char* cases[] = {
        "",
        "{\"appVersion\":\"0.4\"",
        "[1,2,3]",
        R"({"appVersion":4})",
        R"({"progression":{"farmsData":[{"money":"lots"}]}})",
        R"({"progression":{"experienceData":{"currentXP":3000000000}}})",
        R"({"progression":{"farmsData":[{"gridData":{"GridObjectDatas":[{"Type":42}]}}]}})",
        R"({"progression":{"upgradesData":{"upgradesData":{"Dragon":1}}}})",
    };
    for (const char* text : cases) {
        SaveContainer c;
        c.appVersion = "kept";
        platform::ReadErrors errors;
        EXPECT_FALSE(SaveContainer::FromText(text, c, errors)) << text;
        EXPECT_FALSE(errors.Empty()) << text;
        EXPECT_EQ(c.appVersion, "kept") << "a refused text leaves the target untouched: " << text;
    }
}

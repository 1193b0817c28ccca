// Save texts that stage a farm for benchmarks, render tests and pictures: the tutorial done and the given
// land pieces placed, so a scene built over them opens straight onto a busy farm.
#pragma once

#include "content/GameContent.h"
#include "core/DioramaData.h"

#include <string>
#include <vector>

namespace Agrimo {

class StagedSaves {
public:
    struct Piece {
        int x = 0;
        int y = 0;
        Type type = Type::Honey;
    };

    // The pieces on the given farm; with allExpansions every locked block of it is open; surveyShown false
    // leaves the survey popup to come.
    static std::string Farm(const GameContent& content, int farmIndex, const std::vector<Piece>& pieces,
                            bool allExpansions, bool surveyShown);
    // The largest farm with every expansion open and a one-tile land piece on every tile, the kinds taken in
    // turn; `pieces` receives how many were placed.
    static std::string FullFarm(const GameContent& content, int& pieces);
    // The first farm with groups of several kinds merged side by side (the screenshots' busy farm).
    static std::string MergedGroups(const GameContent& content);
};

}  // namespace Agrimo

/*
 * Places and lifts land pieces on the grid and checks the groups that result. Side neighbours of
 * one kind share a group, and the group holds the land pieces spawned between its members: a
 * bridge across a shared side, a filler in the middle of a full 2 x 2 square. A drop can found,
 * extend or join groups; a lift releases the land pieces that touched the lifted one and may split
 * its group. The order of placement matters where groups join, since it decides which group object
 * survives.
 */
#include "DioramaTestScene.h"

#include "platform/math/Rotation.h"

#include <algorithm>
#include <set>
#include <tuple>

using dioramatest::Scene;

namespace {

// Returned as a set so that comparisons do not depend on the order in which pieces joined the
// group.
std::set<const Diorama*> Members(const Agrimo::DioramaGroup& g) {
    const auto m = g.Dioramas();
    return {m.begin(), m.end()};
}

// Tells bridges from fillers by the number of dioramas they connect, 2 against 4. That holds for
// one-cell pieces only, since a filler between two longer pieces joins just two dioramas.
std::size_t Bridges(const Agrimo::DioramaGroup& g) {
    const auto parts = g.SpawnedParts();
    return static_cast<std::size_t>(
        std::count_if(parts.begin(), parts.end(), [](auto* p) { return p->ConnectedDioramas().size() == 2; }));
}

}  // namespace

TEST(DioramaGroupManager_Merge, ConnectivityFollowsSideNeighboursOfOneKind) {
    Scene s;
    Diorama& a = s.Wheat(2, 2);
    ASSERT_NE(a.Group(), nullptr) << "a lone piece founds a group of one";
    EXPECT_EQ(a.Group()->MemberCount(), 1u);
    EXPECT_EQ(Agrimo::DioramaGroupManager::GetAllConnectedDioramas(a), std::vector<Diorama*>{&a});

    // (3, 3) differs from (2, 2) in both coordinates, so the two share a corner only. The apple on
    // (2, 3) touches both wheat pieces by a side, so nothing but its kind keeps it apart.
    Diorama& diagonal = s.Wheat(3, 3);
    Diorama& otherKind = s.Place(s.applePiece, 2, 3);
    EXPECT_NE(diagonal.Group(), a.Group()) << "corners do not connect";
    EXPECT_NE(otherKind.Group(), a.Group()) << "kinds never mix";
    EXPECT_EQ(s.groups->Groups().size(), 3u);

    // (3, 2) touches both a and diagonal: one group holds all three, the apple stays alone.
    Diorama& joint = s.Wheat(3, 2);
    EXPECT_EQ(a.Group(), joint.Group());
    EXPECT_EQ(diagonal.Group(), joint.Group());
    EXPECT_EQ(Members(*a.Group()), (std::set<const Diorama*>{&a, &joint, &diagonal}));
    EXPECT_EQ(s.groups->Groups().size(), 2u);
    const auto connected = Agrimo::DioramaGroupManager::GetAllConnectedDioramas(joint);
    // The search lists the piece it started from first; the order of the others is left open.
    EXPECT_EQ(connected.front(), &joint);
    EXPECT_EQ(connected.size(), 3u);
    for (Diorama* d : {&a, &joint, &diagonal}) EXPECT_EQ(d->GetSceneObject().Parent(), &a.Group()->GetSceneObject());
}

TEST(DioramaGroupManager_Merge, DropBetweenTwoGroupsKeepsTheGroupFoundFirst) {
    Scene s;
    Diorama& left = s.Wheat(1, 2);
    Diorama& right = s.Wheat(3, 2);
    // Both pointers are taken before the drop, because left.Group() names the other group
    // afterwards. The released group stays in the pool, so it can still be asked whether it is
    // spawned.
    Agrimo::DioramaGroup* rightGroup = right.Group();
    Agrimo::DioramaGroup* leftGroup = left.Group();
    // The dropped piece's first neighbour is (x + 1, y): the right group survives, the left one is released.
    Diorama& middle = s.Wheat(2, 2);
    EXPECT_EQ(middle.Group(), rightGroup);
    EXPECT_EQ(left.Group(), rightGroup);
    EXPECT_FALSE(leftGroup->IsSpawned());
    EXPECT_EQ(Bridges(*rightGroup), 2u);
}

TEST(DioramaMergePart_Bridges, OneBridgeAtTheMidpointTurnedForNeighboursAlongX) {
    struct Case {
        int bx, by;
        float yaw;
    };
    // Grid y runs along world z: the neighbour on (3, 2) lies along x and turns the bridge by 90
    // degrees, the one on (2, 3) lies along z and leaves it unturned.
    for (const Case c : {Case{3, 2, 90.f}, Case{2, 3, 0.f}}) {
        Scene s;
        Diorama& a = s.Wheat(2, 2);
        Diorama& b = s.Wheat(c.bx, c.by);
        const auto parts = a.Group()->SpawnedParts();
        ASSERT_EQ(parts.size(), 1u) << c.bx;
        const glm::vec3 mid = (s.CenterOf(2, 2) + s.CenterOf(c.bx, c.by)) * 0.5f;
        EXPECT_NEAR(glm::distance(parts[0]->GetTransform().Position(), mid), 0.f, 1e-4f);
        EXPECT_NEAR(platform::QuatToEuler(parts[0]->GetTransform().Rotation()).y, c.yaw, 1e-3f);
        EXPECT_EQ(parts[0]->ConnectedDioramas().size(), 2u);
        EXPECT_TRUE(parts[0]->IsConnectedTo(&a) && parts[0]->IsConnectedTo(&b));
        // A bridge belongs to the group and not to either of the dioramas it joins, so it hangs
        // under the group's object.
        EXPECT_EQ(&parts[0]->GetSceneObject().Parent()->GetTransform(), &a.Group()->GetTransform());
    }
}

TEST(DioramaMergePart_Fillers, SquareOfFourGetsOneFillerReleasedWithAnyCorner) {
    Scene s;
    Diorama& a = s.Wheat(2, 2);
    Diorama& b = s.Wheat(3, 2);
    Diorama& c = s.Wheat(2, 3);
    Diorama& d = s.Wheat(3, 3);
    Agrimo::DioramaGroup* g = a.Group();
    // The square has four shared sides and one centre, which makes 4 bridges + 1 filler = 5.
    ASSERT_EQ(g->SpawnedParts().size(), 5u);
    EXPECT_EQ(Bridges(*g), 4u);
    Agrimo::DioramaMergePart* filler = nullptr;
    for (auto* p : g->SpawnedParts()) {
        if (p->ConnectedDioramas().size() == 4) filler = p;
    }
    ASSERT_NE(filler, nullptr);
    // The centre of the square is half-way between two opposite corners. Only x and z are
    // compared; the height is left open.
    const glm::vec3 corner = (s.CenterOf(2, 2) + s.CenterOf(3, 3)) * 0.5f;
    EXPECT_NEAR(filler->GetTransform().Position().x, corner.x, 1e-4f);
    EXPECT_NEAR(filler->GetTransform().Position().z, corner.z, 1e-4f);
    for (Diorama* m : {&a, &b, &c, &d}) EXPECT_TRUE(filler->IsConnectedTo(m));

    // A second filler pass over the same group finds every square filled.
    s.groups->TryMergeDiorama(a);
    EXPECT_EQ(g->SpawnedParts().size(), 5u);

    // The filler drops out of SpawnedParts when it is released, so a handle is taken while it is
    // still listed.
    const platform::Handle<Agrimo::DioramaMergePart> fillerHandle(filler);
    s.Lift(3, 3);
    EXPECT_EQ(d.Group(), nullptr);
    EXPECT_FALSE(fillerHandle->IsSpawned());
    EXPECT_TRUE(fillerHandle->ConnectedDioramas().empty()) << "a released piece forgets its dioramas";
    // The piece on (3, 3) had bridges to (2, 3) and (3, 2) and shared the filler: 5 - 2 - 1 = 2.
    EXPECT_EQ(g->SpawnedParts().size(), 2u) << "the bridges of the other three stay";
    EXPECT_EQ(Members(*g), (std::set<const Diorama*>{&a, &b, &c}));
}

TEST(DioramaMergePart_Fillers, NoBridgeOrFillerInsideOnePiece) {
    Scene s;
    // The long piece covers (2, 2) and (3, 2). Both sides of the edge between these cells belong
    // to one diorama, so there is nothing to bridge.
    Diorama& lonely = s.Place(s.wheatLongPiece, 2, 2);
    EXPECT_TRUE(lonely.Group()->SpawnedParts().empty());
    // A long piece over a long piece: a 2 x 2 block of two dioramas gets two bridges and one filler, each
    // joining the same two pieces.
    Diorama& above = s.Place(s.wheatLongPiece, 2, 3);
    EXPECT_EQ(above.Group(), lonely.Group());
    const auto parts = lonely.Group()->SpawnedParts();
    ASSERT_EQ(parts.size(), 3u);
    int turned = 0;
    for (auto* p : parts) {
        EXPECT_TRUE(p->IsConnectedTo(&lonely) && p->IsConnectedTo(&above));
        // A bridge between neighbours along x would show a yaw of 90. The filler passes through
        // this loop too, so the count stays 0 only if it is unturned as well.
        if (std::abs(platform::QuatToEuler(p->GetTransform().Rotation()).y) > 1.f) ++turned;
    }
    EXPECT_EQ(turned, 0) << "both bridges span a gap along z";
}

// Two-cell pieces (the ponds) stacked along z, with pieces lifted half a land above the computed point as in
// the game: every 2 x 2 square is reached from both cells of the newcomer and must still get one filler.
TEST(DioramaMergePart_Fillers, StackedTwoCellPiecesGetOneFillerPerSquareWhateverTheLift) {
    struct Case {
        int rows;
        std::size_t parts;  // bridges: 2 per row pair; fillers: 1 per row pair
    };
    // Each row pair adds two bridges and one filler: two rows have one pair and 3 land pieces,
    // three rows have two pairs and 6.
    for (const Case c : {Case{2, 3u}, Case{3, 6u}}) {
        Scene s;
        const Agrimo::DioramaDataRef raised =
            Scene::Land("RaisedLand", Agrimo::Type::Fish, 10.f, 100, s.wheat, s.rareWheat, {0.f, 0.5f, 0.f});
        Agrimo::DioramaDataRef land = raised;
        const platform::TemplateRef pond = dioramatest::PieceTemplate("Pond", &land, 2);
        Diorama& first = s.Place(pond, 2, 2);
        for (int row = 1; row < c.rows; ++row) s.Place(pond, 2, 2 + row);
        Agrimo::DioramaGroup* g = first.Group();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->MemberCount(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(g->SpawnedParts().size(), c.parts) << c.rows << " rows";
        const auto parts = g->SpawnedParts();
        // The total alone could hide one spot filled twice and another left empty, so each pair of
        // land pieces must also lie apart.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_GT(glm::distance(parts[i]->GetTransform().Position(), parts[j]->GetTransform().Position()), 0.3f)
                    << "two pieces on one spot, " << c.rows << " rows";
            }
        }

        // A full pass over the unchanged group finds every square filled.
        s.groups->TryMergeDiorama(first);
        EXPECT_EQ(g->SpawnedParts().size(), c.parts) << c.rows << " rows, second pass";
    }
}

TEST(DioramaGroup_Split, LiftingTheMiddleOfALineOfFiveMakesTwoGroups) {
    Scene s;
    std::vector<Diorama*> line;
    for (int x = 1; x <= 5; ++x) line.push_back(&s.Wheat(x, 2));
    Agrimo::DioramaGroup* g = line[0]->Group();
    ASSERT_EQ(g->MemberCount(), 5u);
    // Five pieces in a line have four shared sides and no 2 x 2 square, so there are four bridges
    // and no filler.
    ASSERT_EQ(g->SpawnedParts().size(), 4u);

    s.Lift(3, 2);
    EXPECT_EQ(line[2]->Group(), nullptr);
    // A lifted piece must not stay under the group it left, or it would move and be released with
    // it; it goes back under the manager.
    EXPECT_EQ(line[2]->GetSceneObject().Parent(), &s.groups->GetSceneObject());
    // The old group object keeps one side of the gap and the other side gets a new one. The two
    // bridges at (3, 2) are gone, which leaves 4 - 2 = 2, one for each half.
    EXPECT_EQ(Members(*g), (std::set<const Diorama*>{line[0], line[1]}));
    Agrimo::DioramaGroup* other = line[3]->Group();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, g);
    EXPECT_EQ(Members(*other), (std::set<const Diorama*>{line[3], line[4]}));
    ASSERT_EQ(g->SpawnedParts().size(), 1u);
    EXPECT_TRUE(g->SpawnedParts()[0]->IsConnectedTo(line[0]) && g->SpawnedParts()[0]->IsConnectedTo(line[1]));
    ASSERT_EQ(other->SpawnedParts().size(), 1u);
    EXPECT_TRUE(other->SpawnedParts()[0]->IsConnectedTo(line[3]));
}

TEST(DioramaGroup_Membership, RemovingANonMemberOrTheLastMember) {
    Scene s;
    Diorama& a = s.Wheat(1, 1);
    Diorama& b = s.Wheat(5, 5);
    Agrimo::DioramaGroup* ga = a.Group();
    // Both calls are mismatched on purpose: b is no member of ga, and a does not belong to b's
    // group. Neither may change who belongs where.
    ga->RemoveDiorama(b);
    EXPECT_EQ(ga->MemberCount(), 1u);
    EXPECT_NE(b.Group(), nullptr);
    a.RemoveGroup(*b.Group());
    EXPECT_EQ(a.Group(), ga) << "RemoveGroup naming another group does nothing";

    s.Lift(1, 1);
    EXPECT_FALSE(ga->IsSpawned()) << "a group without members goes back to the pool";
    // The group that is left is the one of b, which the lift on (1, 1) does not touch.
    EXPECT_EQ(s.groups->Groups().size(), 1u);
}

TEST(DioramaGroup_Clear, ClearingTheGridLeavesNoGroupOrLandPieceAndLaterGroupsStartFresh) {
    // One way of emptying the grid. toStock says whether the cleared pieces are expected back in
    // the inventory.
    struct Way {
        const char* name;
        void (*clear)(Scene&);
        bool toStock;
    };
    const Way ways[] = {
        {"farm", [](Scene& s) { s.farm->ClearFarm(); }, true},
        {"grid", [](Scene& s) { s.grid->ClearGrid(); }, false},
    };
    for (const Way& way : ways) {
        Scene s;
        // A 3 x 3 block (bridges and fillers), a line of three, an apple: three groups.
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) s.Wheat(x, y);
        }
        for (int y = 0; y < 3; ++y) s.Wheat(5, y);
        s.Place(s.applePiece, 7, 7);
        ASSERT_EQ(s.groups->Groups().size(), 3u) << way.name;
        const platform::TemplateRef merge = s.wheatLand->MergeLandPrefab();
        // Without land pieces in use at this point, the count of 0 after clearing would prove
        // nothing.
        ASSERT_GT(s.Pool().InUseCount(merge), 0u) << way.name;
        // Read after the placing, so that the difference checked below comes from the clearing
        // alone.
        const std::int32_t stock = s.inventory->GetLandCountById("WheatLand");

        way.clear(s);
        EXPECT_TRUE(s.groups->Groups().empty()) << way.name;
        EXPECT_TRUE(s.grid->PlacedObjects().empty()) << way.name;
        EXPECT_EQ(s.Pool().InUseCount(merge), 0u) << way.name;
        EXPECT_EQ(s.Pool().InUseCount(s.wheatPiece), 0u) << way.name;
        EXPECT_EQ(s.Pool().InUseCount(s.applePiece), 0u) << way.name;
        // A tile that still named a piece after its release would count as occupied and point at
        // an object lying in the pool, so the whole 8 x 8 area is checked.
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) EXPECT_EQ(s.T(x, y).GridObject(), nullptr) << way.name << x << y;
        }
        EXPECT_EQ(s.inventory->GetLandCountById("WheatLand"), stock + (way.toStock ? 12 : 0)) << way.name;

        // Pieces and groups come out of the pool again as new ones.
        Diorama& a = s.Wheat(3, 4);
        Diorama& b = s.Wheat(4, 4);
        ASSERT_NE(a.Group(), nullptr) << way.name;
        EXPECT_EQ(a.Group(), b.Group()) << way.name;
        EXPECT_EQ(Members(*a.Group()), (std::set<const Diorama*>{&a, &b})) << way.name;
        // A reused group must not bring along the members or land pieces of its earlier life: two
        // neighbours give exactly one bridge.
        EXPECT_EQ(a.Group()->SpawnedParts().size(), 1u) << way.name;
        EXPECT_EQ(Bridges(*a.Group()), 1u) << way.name;
        EXPECT_EQ(s.groups->Groups().size(), 1u) << way.name;
    }
}

TEST(DioramaGroup_Join, PiecesJoiningOneByOneGiveTheWholeSetsBridgesFillersBoundsAndPopup) {
    Scene s;
    // A 3 x 3 block filled row by row, as a save restores it: each piece joins the group alone.
    std::vector<Diorama*> block;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) block.push_back(&s.Wheat(x + 1, y + 1));
    }
    Agrimo::DioramaGroup* g = block.front()->Group();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Members(*g), std::set<const Diorama*>(block.begin(), block.end()));
    // Three rows with two shared sides each and three columns with two each give 6 + 6 = 12
    // bridges; the squares number 2 x 2 = 4.
    EXPECT_EQ(Bridges(*g), 12u);
    EXPECT_EQ(g->SpawnedParts().size(), 16u) << "12 bridges and a filler in each of the 4 squares";
    float minZ = 100.f;
    float maxZ = -100.f;
    glm::vec3 sum(0.f);
    for (Diorama* d : block) {
        minZ = std::min(minZ, d->MinZ());
        maxZ = std::max(maxZ, d->MaxZ());
        sum += d->GetTransform().Position();
    }
    // Compared exactly, because the bounds are picked from the members' own limits and not
    // computed from them.
    EXPECT_EQ(g->CurrentBounds(), glm::vec2(minZ, maxZ));
    // In x and z the centre is the mean of the nine positions; its y is a height set by the kind,
    // 2 for wheat.
    EXPECT_NEAR(g->CurrentCenter().x, sum.x / 9.f, 1e-5f);
    EXPECT_NEAR(g->CurrentCenter().z, sum.z / 9.f, 1e-5f);
    EXPECT_FLOAT_EQ(g->CurrentCenter().y, 2.f);
    // Lifting the centre releases its four bridges and the four fillers.
    s.Lift(2, 2);
    // 16 - 8 = 8. The remaining eight pieces form a closed ring, so they are still connected and
    // the group does not split.
    EXPECT_EQ(g->SpawnedParts().size(), 8u);
}

TEST(DioramaGroup_Join, AbsorbedGroupKeepsItsLandPiecesAndNoCellPairGetsTwo) {
    Scene s;
    // Two 2 x 2 blocks one column apart, then the piece between them on the lower row.
    for (int x : {0, 1, 3, 4}) {
        for (int y : {0, 1}) s.Wheat(x, y);
    }
    ASSERT_EQ(s.groups->Groups().size(), 2u);
    // (2, 0) touches (1, 0) and (3, 0) and adds two bridges. It adds no filler, because (2, 1) is
    // empty and both squares beside it lack a corner.
    Diorama& joint = s.Wheat(2, 0);
    ASSERT_EQ(s.groups->Groups().size(), 1u);
    const Agrimo::DioramaGroup& g = *joint.Group();
    EXPECT_EQ(g.MemberCount(), 9u);
    EXPECT_EQ(Bridges(g), 10u) << "four in each block and two beside the joint";
    const auto parts = g.SpawnedParts();
    EXPECT_EQ(parts.size(), 12u) << "and one filler in each block";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->GetSceneObject().Parent(), &g.GetSceneObject());
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_GT(glm::distance(parts[i]->GetTransform().Position(), parts[j]->GetTransform().Position()), 0.3f);
        }
    }
    // The pool's count equals the group's own list of 10 + 2, so no land piece is in use outside
    // this group.
    EXPECT_EQ(s.Pool().InUseCount(s.wheatLand->MergeLandPrefab()), 12u) << "none left behind in the released group";
}

namespace {

// A piece to place, given by its anchor cell. The lists below fill the fields by position, so
// their order matters.
struct Cell {
    int x;
    int y;
    bool longPiece = false;
    float rotation = 0.f;
};

// The group's land pieces as sorted positions, to compare groups built in different orders.
std::vector<glm::vec3> PartPositions(const Agrimo::DioramaGroup& g) {
    std::vector<glm::vec3> out;
    for (const auto* p : g.SpawnedParts()) out.push_back(p->GetTransform().Position());
    std::sort(out.begin(), out.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return std::make_tuple(a.x, a.y, a.z) < std::make_tuple(b.x, b.y, b.z);
    });
    return out;
}

// The size check returns from this helper on a mismatch, which keeps the loop inside both lists;
// the calling test goes on.
void ExpectSamePositions(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_LT(glm::distance(a[i], b[i]), 1e-4f) << what << " #" << i;
}

}  // namespace

TEST(DioramaGroup_Join, DropJoiningTwoGroupsBuildsWhatTheSameCellsPlacedOneByOneBuild) {
    // Two groups of uneven shape (one with a two-cell piece), and a two-cell joint on (2, 0) and (2, 1)
    // touching both: its squares with the left group need fillers of their own. The left group, which the
    // right one absorbs, reaches a row further.
    const std::vector<Cell> left{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {1, 3}, {0, 4}};
    // The long piece on (3, 3) also covers (4, 3) and hangs on to the rest through (4, 2). It
    // stays clear of the left set, whose nearest cell in that row is (1, 3).
    const std::vector<Cell> right{{3, 0}, {4, 0}, {3, 1}, {4, 1}, {4, 2}, {3, 3, true}};
    // Unturned, a long piece would reach for (3, 0), which the right group occupies; 270 degrees
    // turns it to cover (2, 1) instead.
    const Cell joint{2, 0, true, 270.f};
    // The return type is spelled out because a lambda with a deduced type would return the Diorama
    // by value.
    auto place = [](Scene& s, const Cell& c) -> Diorama& {
        return c.longPiece ? s.Place(s.wheatLongPiece, c.x, c.y, c.rotation) : s.Wheat(c.x, c.y);
    };
    // A snapshot held by value: the scene it is taken from is gone before the comparison, so no
    // pointers into it may be kept.
    struct Built {
        std::size_t members = 0;
        std::vector<glm::vec3> parts;
        glm::vec2 bounds{0.f};
        glm::vec3 center{0.f};
    };
    auto record = [](const Agrimo::DioramaGroup& g) {
        return Built{g.MemberCount(), PartPositions(g), g.CurrentBounds(), g.CurrentCenter()};
    };

    // The same cells, the joint first: every later piece joins the one group alone.
    Built built;
    {
        Scene oneByOne;
        place(oneByOne, joint);
        for (const Cell& c : left) place(oneByOne, c);
        for (const Cell& c : right) place(oneByOne, c);
        ASSERT_EQ(oneByOne.groups->Groups().size(), 1u);
        built = record(*oneByOne.T(2, 0).GridObject()->Group());
    }

    Scene dropped;
    for (const Cell& c : left) place(dropped, c);
    for (const Cell& c : right) place(dropped, c);
    ASSERT_EQ(dropped.groups->Groups().size(), 2u);
    // Recorded before the drop, to be compared with the two groups that the lift at the end brings
    // back.
    const auto leftParts = PartPositions(*dropped.T(0, 0).GridObject()->Group());
    const auto rightParts = PartPositions(*dropped.T(3, 0).GridObject()->Group());
    Diorama& jointPiece = place(dropped, joint);
    // Confirms that the turned joint really covers its second cell; otherwise the squares beside
    // it would be incomplete and need no fillers.
    ASSERT_EQ(dropped.T(2, 1).GridObject(), &jointPiece);
    const Agrimo::DioramaGroup& joined = *jointPiece.Group();
    ASSERT_EQ(dropped.groups->Groups().size(), 1u);

    const Built got = record(joined);
    EXPECT_EQ(got.members, built.members);
    ExpectSamePositions(got.parts, built.parts, "bridges and fillers");
    EXPECT_EQ(got.bounds, built.bounds);
    // The centre gets a tolerance, unlike the bounds, because adding the same positions in another
    // order can round differently.
    EXPECT_LT(glm::distance(got.center, built.center), 1e-4f);
    // Every member and land piece hangs under the survivor and shows its fill.
    auto sharesFill = [&joined](const Agrimo::GroundAnimation* ground) {
        const platform::MeshRenderer* renderer = ground ? ground->mesh.Get() : nullptr;
        return renderer && renderer->SharedValues() == joined.GroundValues();
    };
    for (auto* p : joined.SpawnedParts()) {
        EXPECT_EQ(p->GetSceneObject().Parent(), &joined.GetSceneObject());
        EXPECT_TRUE(sharesFill(p->GetGroundAnimation()));
    }
    for (const Diorama* d : joined.Dioramas()) {
        EXPECT_EQ(d->GetSceneObject().Parent(), &joined.GetSceneObject());
        EXPECT_TRUE(sharesFill(d->meshProgress.Get()));
    }

    // Lifting the joint splits the set again into the two groups as they were.
    dropped.Lift(joint.x, joint.y);
    ASSERT_EQ(dropped.groups->Groups().size(), 2u);
    // Each side is looked up through one of its tiles, since either group object may now hold
    // either side.
    ExpectSamePositions(PartPositions(*dropped.T(0, 0).GridObject()->Group()), leftParts, "left after the lift");
    ExpectSamePositions(PartPositions(*dropped.T(3, 0).GridObject()->Group()), rightParts, "right after the lift");
}

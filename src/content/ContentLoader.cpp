/*
 * Reads the game's JSON files, from a folder or from texts in memory, into one GameContent and
 * checks them against each other on the way. LoadFrom runs one reader per file in a fixed order,
 * because later readers look up what earlier ones stored: lands name resources, levels are matched
 * with lands, farms are limited by levels. Readers take values through Fields, which knows the
 * file and record and throws ContentError at the first fault. LoadFrom turns that exception into
 * the result's error text, so a caller gets either complete content or one message.
 */
#include "content/ContentLoader.h"

#include "content/SoundBank.h"
#include "content/art/LandArt.h"
#include "core/LandKinds.h"
#include "core/GameCues.h"

#include "platform/core/FileBytes.h"
#include "platform/json/Json.h"

#include <fmt/format.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

namespace Agrimo {

// Linear search that gives nullptr for an unknown id. The pointer leads into the vector, so it
// holds only until the list is changed.
const ResourceRecord* GameContent::FindResource(const std::string& id) const {
    for (const auto& r : resources) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

// Also called while ReadLands is still filling the list, where it finds just the lands read so far
// and so detects a repeated id.
const LandRecord* GameContent::FindLand(const std::string& id) const {
    for (const auto& l : lands) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

const TextTable* GameContent::FindTexts(const std::string& language) const {
    for (const auto& t : texts) {
        if (t.language == language) return &t;
    }
    return nullptr;
}

namespace {

using platform::Json;

// An authored name as it appears in a message: in double quotes, with quotes, backslashes and control
// characters escaped, so that a fault is always reported on one line.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass
        // the test for control characters below. As unsigned values they reach the last branch and
        // UTF-8 text is kept as it is.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += fmt::format("\\u{:04x}", byte);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Carries the one message of the first fault out of the nested readers.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one record's fields and names the file, record and field in every fault.
class Fields {
public:
    // The check for an object comes first because the accessors look up keys. Constructing a
    // Fields is therefore also how the readers validate that a nested value is an object.
    Fields(const Json& json, std::string file, std::string record)
        : json_(json), file_(std::move(file)), record_(std::move(record)) {
        if (!json_.is_object()) Fail("", "expected an object");
    }

    // Does not return, which lets callers use a value straight after their check. An empty field
    // name means that the record as a whole is at fault, and the message then leaves the field
    // part out.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        if (field.empty()) throw ContentError(fmt::format("{}: {}: {}", file_, record_, message));
        throw ContentError(fmt::format("{}: {}: field '{}': {}", file_, record_, field, message));
    }

    // Returns a reference into the parsed document, not a copy. A missing key fails here, so the
    // typed readers below treat a field as required unless the caller asks Has first.
    const Json& Get(const char* field) const {
        auto it = json_.find(field);
        if (it == json_.end()) Fail(field, "missing");
        return *it;
    }
    // True as well for a key whose value is null. An optional field written as null is therefore
    // not taken as absent: the typed reader that follows refuses it.
    bool Has(const char* field) const { return json_.contains(field); }

    std::string Text(const char* field, bool allowEmpty = false) const {
        const Json& v = Get(field);
        if (!v.is_string()) Fail(field, "expected text");
        std::string s = v.get<std::string>();
        if (s.empty() && !allowEmpty) Fail(field, "must not be empty");
        return s;
    }
    // Both limits are inclusive. Callers that store 32 bits pass INT32_MAX as the maximum, so
    // their narrowing casts cannot change the value. A number such as 2.5 is refused, not rounded.
    std::int64_t Integer(const char* field, std::int64_t min, std::int64_t max) const {
        const Json& v = Get(field);
        if (!v.is_number_integer()) Fail(field, "expected a whole number");
        const std::int64_t i = v.get<std::int64_t>();
        if (i < min) Fail(field, min == 0 ? "must not be negative" : fmt::format("must be at least {}", min));
        if (i > max) Fail(field, fmt::format("must be at most {}", max));
        return i;
    }
    float Number(const char* field, double min) const {
        const Json& v = Get(field);
        if (!v.is_number()) Fail(field, "expected a number");
        const double d = v.get<double>();
        // Compared as a double, before narrowing to float. The minimum itself is accepted, so
        // callers that need a value above zero test again afterwards.
        if (d < min) Fail(field, min == 0.0 ? "must not be negative" : fmt::format("must be at least {}", min));
        return static_cast<float>(d);
    }
    bool Bool(const char* field) const {
        const Json& v = Get(field);
        if (!v.is_boolean()) Fail(field, "expected true or false");
        return v.get<bool>();
    }
    std::vector<float> Numbers(const char* field, std::size_t count) const {
        const Json& v = Get(field);
        // The exact length is part of the check, so callers may index the result up to count - 1
        // without testing its size.
        if (!v.is_array() || v.size() != count) Fail(field, fmt::format("expected {} numbers", count));
        std::vector<float> out;
        for (const Json& e : v) {
            if (!e.is_number()) Fail(field, fmt::format("expected {} numbers", count));
            out.push_back(e.get<float>());
        }
        return out;
    }

private:
    // Held by reference: the document must outlive this object. The readers keep the parsed file
    // in a local variable for as long as they use its Fields. The file and record names are
    // copies, since they are often built from temporaries.
    const Json& json_;
    std::string file_;
    std::string record_;
};

// Where the files come from: a folder, or texts already in memory.
struct Source {
    // One of the two pointers is set and the other null; ReadText asks for the texts first.
    // Neither is owned, so the caller's path or map has to live until the load ends.
    const std::filesystem::path* dir = nullptr;
    const ContentLoader::Texts* texts = nullptr;
};

std::string ReadText(const Source& source, const std::string& name) {
    if (source.texts) {
        auto it = source.texts->find(name);
        if (it == source.texts->end()) throw ContentError(fmt::format("{}: missing file", name));
        return it->second;
    }
    std::optional<std::string> text = platform::ReadFileBytes(*source.dir / name);
    // For a folder the message also tells where the file was looked for, which shows a wrong
    // content directory at once.
    if (!text) throw ContentError(fmt::format("{}: missing file (looked in {})", name, source.dir->string()));
    return std::move(*text);
}

Json ReadFile(const Source& dir, const std::string& name) {
    platform::ParseResult parsed = platform::ParseJson(ReadText(dir, name));
    // The parser reports damage through its result, and this turns it into the same exception as
    // the other faults, with the file's name in front.
    if (!parsed) throw ContentError(fmt::format("{}: damaged JSON: {}", name, parsed.error));
    return std::move(*parsed.value);
}

// Refusing an empty list here is what lets ReadLevels use the first level without a test of its
// own.
const Json& Array(const Json& j, const std::string& file, const std::string& what) {
    if (!j.is_array() || j.empty()) throw ContentError(fmt::format("{}: {}: expected a non-empty list", file, what));
    return j;
}

ResourceRecord ReadResource(const Fields& f) {
    ResourceRecord r;
    r.id = f.Text("id");
    r.moneyValue = f.Integer("moneyValue", 0, INT64_MAX);
    r.expValue = static_cast<std::int32_t>(f.Integer("expValue", 0, INT32_MAX));
    r.icon = f.Text("icon");
    return r;
}

std::string RecordName(const Json& j, std::size_t i, const char* kind) {
    // Runs before Fields has checked the record, so it has to test for an object and a text id
    // itself. A record with the id "cow" is called land "cow"; one without a usable id is called
    // by its position, such as land 3.
    if (j.is_object() && j.contains("id") && j["id"].is_string()) return fmt::format("{} {}", kind, Quoted(j["id"].get<std::string>()));
    return fmt::format("{} {}", kind, i);
}

void ReadResources(const Source& dir, GameContent& c) {
    const std::string file = "resources.json";
    const Json j = ReadFile(dir, file);
    Fields top(j, file, "document");
    // Money and xp have the same shape as a resource but stay out of the list. FindResource
    // searches just the list, so a land or request cannot name them unless the list holds that id
    // too.
    c.money = ReadResource(Fields(top.Get("money"), file, "money"));
    c.xp = ReadResource(Fields(top.Get("xp"), file, "xp"));
    const Json& list = Array(top.Get("resources"), file, "resources");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], file, RecordName(list[i], i, "resource"));
        ResourceRecord r = ReadResource(f);
        // insert reports false in second when the id is in the set already, so one call both tests
        // and records it.
        if (!seen.insert(r.id).second) f.Fail("id", "used by an earlier resource");
        c.resources.push_back(std::move(r));
    }
}

// The kind of a land: its name, the number saves write for it and its step on the upgrade cost curve. The
// shipped kinds keep their numbers, so that the saves written before keep their lands.
void ReadKind(const Fields& f, LandRecord& l, const GameContent& c) {
    l.typeName = f.Text("type");
    if (l.typeName == TypeName(Type::None)) f.Fail("type", "\"None\" is not a land kind");
    const auto number = f.Integer("typeValue", 0, INT32_MAX);
    l.type = static_cast<Type>(number);
    if (l.type == Type::None) f.Fail("typeValue", fmt::format("{} is the number of no kind (None)", number));
    // Checked in both directions. If a shipped kind A has number 3, a land A with number 4 fails
    // the first test and a land B with number 3 fails the second. A new name with a number that no
    // shipped kind uses passes both.
    for (const LandKind& shipped : LandKinds::Shipped()) {
        if (shipped.name == l.typeName && shipped.type != l.type) {
            f.Fail("typeValue", fmt::format("{} is saved as {}", l.typeName, static_cast<int>(shipped.type)));
        }
        if (shipped.type == l.type && shipped.name != l.typeName) {
            f.Fail("typeValue", fmt::format("{} is saved for {}", number, shipped.name));
        }
    }
    // The current land is not in the list yet, so it is compared with earlier ones only.
    // AddLandNames relies on the unique type names for its text keys.
    for (const auto& other : c.lands) {
        if (other.typeName == l.typeName) f.Fail("type", fmt::format("{} has an earlier land", l.typeName));
        if (other.type == l.type) f.Fail("typeValue", fmt::format("{} is the number of {}", number, other.typeName));
    }
    l.upgradeCostStep = f.Number("upgradeCostStep", 0.0);
}

void ReadLands(const Source& dir, GameContent& c) {
    const std::string file = "lands.json";
    const Json doc = ReadFile(dir, file);
    const Json& list = Array(doc, file, "lands");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], file, RecordName(list[i], i, "land"));
        LandRecord l;
        l.id = f.Text("id");
        // Must come before the record is added at the end of the loop, or the land would find
        // itself.
        if (c.FindLand(l.id)) f.Fail("id", "used by an earlier land");
        ReadKind(f, l, c);
        l.productionTime = f.Number("productionTime", 0.0);
        // Tested on the stored float: a tiny positive number such as 1e-60 passes the minimum in
        // Number but becomes 0 when narrowed, and is refused here.
        if (l.productionTime <= 0.f) f.Fail("productionTime", "must be above zero");
        l.price = f.Integer("price", 0, INT64_MAX);
        // Both fields get the same treatment: the text is written through the pointer into the
        // record and then looked up among the resources, which ReadResources has already loaded.
        for (auto [field, target] : {std::pair{"resource", &l.resource}, std::pair{"rareResource", &l.rareResource}}) {
            *target = f.Text(field);
            if (!c.FindResource(*target)) f.Fail(field, fmt::format("no resource {} in resources.json", Quoted(*target)));
        }
        l.icon = f.Text("icon");
        const Json& units = f.Get("units");
        if (!units.is_array() || units.empty()) f.Fail("units", "expected a non-empty list of [x, y] cells");
        // Units are cells relative to the centre, so [0, 0] has to be among them. The flag is
        // gathered during the loop and judged after it, since the centre may stand anywhere in the
        // list.
        bool hasCentre = false;
        for (const Json& u : units) {
            if (!u.is_array() || u.size() != 2 || !u[0].is_number_integer() || !u[1].is_number_integer()) {
                f.Fail("units", "expected a non-empty list of [x, y] cells");
            }
            glm::ivec2 cell(u[0].get<int>(), u[1].get<int>());
            // Compares with the cells accepted so far; [1, 0] listed twice fails at its second
            // appearance.
            for (const auto& other : l.units) {
                if (other == cell) f.Fail("units", "a cell is listed twice");
            }
            hasCentre = hasCentre || cell == glm::ivec2(0, 0);
            l.units.push_back(cell);
        }
        if (!hasCentre) f.Fail("units", "must hold the centre cell [0, 0]");
        // The key is required even for a land that no level unlocks: such a land writes null, and
        // the record keeps its initial value.
        if (!f.Get("unlockLevel").is_null()) l.unlockLevel = static_cast<std::int32_t>(f.Integer("unlockLevel", 0, INT32_MAX));
        // Optional, with 2 as the height when the key is absent.
        l.popupHeight = f.Has("popupHeight") ? f.Number("popupHeight", 0.0) : 2.f;
        l.art = f.Text("art");
        if (!LandArt::Find(l.art)) f.Fail("art", fmt::format("no art builder {} in src/content/art", Quoted(l.art)));
        Fields names(f.Get("names"), file, fmt::format("land {} names", Quoted(l.id)));
        // Each supported language must have a name here; AddLandNames later fetches them with
        // at(), which throws for a missing one.
        for (const char* language : ContentLoader::Languages) l.names.emplace(language, names.Text(language));
        c.lands.push_back(std::move(l));
    }
}

void ReadLevels(const Source& dir, GameContent& c) {
    const std::string file = "levels.json";
    const Json doc = ReadFile(dir, file);
    const Json& list = Array(doc, file, "levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], file, fmt::format("level {}", i));
        LevelRecord l;
        l.moneyReward = static_cast<std::int32_t>(f.Integer("moneyReward", 0, INT32_MAX));
        l.xpTarget = static_cast<std::int32_t>(f.Integer("xpTarget", 1, INT32_MAX));
        // The link is written on one side only, in the land. A level that carries it too is
        // refused instead of being ignored, so the two files cannot disagree.
        if (f.Has("unlocks")) f.Fail("unlocks", "a land names the level that unlocks it (unlockLevel in lands.json)");
        c.levels.push_back(std::move(l));
    }
    // Turns the lands' unlock levels round into the levels' unlocks, which is why the lands must
    // be read before this. Negative levels mean that no level unlocks the land.
    for (const auto& land : c.lands) {
        if (land.unlockLevel < 0) continue;
        const std::string record = fmt::format("land {}", Quoted(land.id));
        // Levels count from 0: with 10 levels the highest usable unlockLevel is 9, and 10 is
        // refused.
        if (static_cast<std::size_t>(land.unlockLevel) >= c.levels.size()) {
            throw ContentError(fmt::format("lands.json: {}: field 'unlockLevel': {} needs more than the {} levels of {}",
                                           record, land.unlockLevel, c.levels.size(), file));
        }
        std::string& unlocks = c.levels[std::size_t(land.unlockLevel)].unlocks;
        // A level has room for one land. Ids are never empty, so an empty string reliably means
        // that the place is free.
        if (!unlocks.empty()) {
            throw ContentError(fmt::format("lands.json: {}: field 'unlockLevel': level {} unlocks {} already", record,
                                           land.unlockLevel, Quoted(unlocks)));
        }
        unlocks = land.id;
    }
    if (c.levels[0].unlocks.empty()) {
        throw ContentError("lands.json: no land has unlockLevel 0: the first level must unlock a land");
    }
}

// Two whole numbers, as a cell or a size.
glm::ivec2 Cell(const Fields& f, const char* field) {
    // Checks the shape and not the range, because the callers need opposite things: blocks must
    // lie in the grid, the truck outside it.
    const Json& v = f.Get(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) {
        f.Fail(field, "expected [x, y] whole numbers");
    }
    return {v[0].get<int>(), v[1].get<int>()};
}

// The locked rectangles of one farm: inside its grid, not overlapping one another, with unique names, and
// for expansions a level on the sign that the farm's level cap lets the player reach.
std::vector<BlockRecord> ReadBlocks(const Fields& farm, const char* field, const FarmRecord& r, bool expansion,
                                    std::vector<std::vector<std::string>>& owner, const std::string& file) {
    const Json& list = farm.Get(field);
    if (!list.is_array()) farm.Fail(field, "expected a list");
    std::vector<BlockRecord> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], file, fmt::format("farm {} {} {}", r.index, field, i));
        BlockRecord b;
        b.name = f.Text("name");
        b.cell = Cell(f, "cell");
        b.size = Cell(f, "size");
        if (b.size.x < 1 || b.size.y < 1) f.Fail("size", "must be at least [1, 1]");
        // The far edge is exclusive. On a grid of 10 columns a block at x 8 with width 2 ends at
        // 10 and fits; width 3 ends at 11 and is refused.
        if (b.cell.x < 0 || b.cell.y < 0 || b.cell.x + b.size.x > r.columns || b.cell.y + b.size.y > r.rows) {
            f.Fail("cell", fmt::format("the block leaves the {} x {} grid", r.columns, r.rows));
        }
        // Border blocks have no level, so the field is neither required nor read for them.
        if (expansion) {
            b.levelToUnlock = static_cast<std::int32_t>(f.Integer("levelToUnlock", 1, r.maxLevel));
        }
        // Marks each cell with the block's name. An empty string stands for a free cell, which
        // works because Text refuses an empty name. The bounds check above has to come first,
        // since these indices go straight into the vectors.
        for (int x = b.cell.x; x < b.cell.x + b.size.x; ++x) {
            for (int y = b.cell.y; y < b.cell.y + b.size.y; ++y) {
                std::string& taken = owner[std::size_t(x)][std::size_t(y)];
                if (!taken.empty()) f.Fail("cell", fmt::format("cell [{}, {}] is already locked by {}", x, y, Quoted(taken)));
                taken = b.name;
            }
        }
        out.push_back(std::move(b));
    }
    return out;
}

void ReadFarmLayout(const Fields& f, FarmRecord& r, const std::string& file) {
    // One table for the whole farm, indexed by column and then row. Both calls below share it, so
    // a border block cannot overlap an expansion either.
    std::vector<std::vector<std::string>> owner(std::size_t(r.columns), std::vector<std::string>(std::size_t(r.rows)));
    r.expansions = ReadBlocks(f, "expansions", r, true, owner, file);
    r.borderBlocks = ReadBlocks(f, "borderBlocks", r, false, owner, file);
    // One set for both lists: an expansion and a border block may not share a name. The fault is
    // reported under the list where the second use stands.
    std::set<std::string> names;
    for (const auto* list : {&r.expansions, &r.borderBlocks}) {
        for (const auto& b : *list) {
            if (!names.insert(b.name).second) f.Fail(list == &r.expansions ? "expansions" : "borderBlocks",
                                                      fmt::format("the name {} is used twice", Quoted(b.name)));
        }
    }
    if (r.index == 0 && r.expansions.empty()) f.Fail("expansions", "the first farm needs an expansion for the tutorial");
    Fields truck(f.Get("truck"), file, fmt::format("farm {} truck", r.index));
    r.truckCell = Cell(truck, "cell");
    // Fails only when both coordinates fall in the grid. On a 10 x 10 grid [-1, 4] is accepted, as
    // one axis outside is enough, while [0, 0] is refused.
    if (r.truckCell.x >= 0 && r.truckCell.y >= 0 && r.truckCell.x < r.columns && r.truckCell.y < r.rows) {
        truck.Fail("cell", "must lie outside the grid");
    }
}

void ReadFarms(const Source& dir, GameContent& c) {
    const std::string file = "farms.json";
    const Json doc = ReadFile(dir, file);
    const Json& list = Array(doc, file, "farms");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], file, fmt::format("farm {}", i));
        FarmRecord r;
        r.index = static_cast<std::int32_t>(f.Integer("index", 0, INT32_MAX));
        // The index is redundant on purpose: it must equal the position, so a farm's number can
        // serve as its place in the list.
        if (static_cast<std::size_t>(r.index) != i) f.Fail("index", fmt::format("is {} but the farm is at position {}", r.index, i));
        r.name = f.Text("name");
        r.maxLevel = static_cast<std::int32_t>(f.Integer("maxLevel", 1, INT32_MAX));
        // A farm's cap is an index into the levels, so it must be below their number: 10 levels
        // allow a maxLevel of at most 9. ReadBlocks then limits the signs of the expansions by
        // this cap.
        if (static_cast<std::size_t>(r.maxLevel) >= c.levels.size()) {
            f.Fail("maxLevel", fmt::format("{} needs more than the {} levels of levels.json", r.maxLevel, c.levels.size()));
        }
        r.columns = static_cast<std::int32_t>(f.Integer("columns", 1, ContentLoader::MaxGridSide));
        r.rows = static_cast<std::int32_t>(f.Integer("rows", 1, ContentLoader::MaxGridSide));
        r.tileSize = f.Number("tileSize", 0.0);
        if (r.tileSize <= 0.f) f.Fail("tileSize", "must be above zero");
        Fields cam(f.Get("camera"), file, fmt::format("farm {} camera", i));
        auto p = cam.Numbers("initialPosition", 3);
        r.cameraInitialPosition = {p[0], p[1], p[2]};
        r.cameraInitialZoom = cam.Number("initialZoom", 0.0);
        r.cameraZoomMin = cam.Number("zoomMin", 0.0);
        r.cameraZoomMax = cam.Number("zoomMax", 0.0);
        // Equal limits are allowed and leave a single zoom. The same holds for the bounds further
        // down, compared axis by axis.
        if (r.cameraZoomMin > r.cameraZoomMax) cam.Fail("zoomMin", "is above zoomMax");
        auto lo = cam.Numbers("minBounds", 2);
        auto hi = cam.Numbers("maxBounds", 2);
        r.cameraMinBounds = {lo[0], lo[1]};
        r.cameraMaxBounds = {hi[0], hi[1]};
        if (lo[0] > hi[0] || lo[1] > hi[1]) cam.Fail("minBounds", "is above maxBounds");
        r.canMoveCamera = cam.Bool("canMove");
        r.canZoomCamera = cam.Bool("canZoom");
        // Needs the columns, rows, level cap and index already set in the record, so it comes
        // after them.
        ReadFarmLayout(f, r, file);
        c.farms.push_back(std::move(r));
    }
}

void ReadInventoryBar(const Source& dir, GameContent& c) {
    const std::string file = "inventory_bar.json";
    const Json doc = ReadFile(dir, file);
    const Json& list = Array(doc, file, "buttons");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string record = fmt::format("button {}", i);
        if (!list[i].is_string()) throw ContentError(fmt::format("{}: {}: expected a land ID", file, record));
        std::string id = list[i].get<std::string>();
        // Requires the lands to be loaded; the bar stores ids, not pointers.
        if (!c.FindLand(id)) throw ContentError(fmt::format("{}: {}: no land {} in lands.json", file, record, Quoted(id)));
        c.inventoryBar.push_back(std::move(id));
    }
    // Taken before lands are added below, so it holds just what the file lists. With lands a, b, c
    // and a file that lists only c, the bar becomes c, a, b.
    const std::set<std::string> listed(c.inventoryBar.begin(), c.inventoryBar.end());
    // A land the file leaves out follows the listed ones, in the order of lands.json.
    for (const auto& land : c.lands) {
        if (!listed.count(land.id)) c.inventoryBar.push_back(land.id);
    }
}

RequestRecord ReadRequest(const Fields& f, const GameContent& c, const std::string& file, const std::string& name) {
    RequestRecord r;
    r.id = f.Text("id");
    r.isVip = f.Bool("isVip");
    const Json& list = f.Get("currenciesCost");
    // An empty list is accepted here, as the template may have no costs; ReadRequests demands a
    // cost for the first request separately.
    if (!list.is_array()) f.Fail("currenciesCost", "expected a list");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields cost(list[i], file, fmt::format("{} currenciesCost {}", name, i));
        RequestRecord::Cost item;
        item.resource = cost.Text("resource");
        if (!c.FindResource(item.resource)) cost.Fail("resource", fmt::format("no resource {}", Quoted(item.resource)));
        // One entry per resource: a larger demand is written as a higher count, not as a second
        // entry.
        if (!seen.insert(item.resource).second) cost.Fail("resource", fmt::format("{} is asked for twice", Quoted(item.resource)));
        item.count = static_cast<std::int32_t>(cost.Integer("count", 1, INT32_MAX));
        r.currenciesCost.push_back(std::move(item));
    }
    return r;
}

void ReadRequests(const Source& dir, GameContent& c) {
    const std::string file = "requests.json";
    const Json doc = ReadFile(dir, file);
    Fields top(doc, file, "document");
    c.requestInfoTemplate = ReadRequest(Fields(top.Get("requestInfoTemplate"), file, "requestInfoTemplate"), c, file,
                                        "requestInfoTemplate");
    c.firstRequest = ReadRequest(Fields(top.Get("firstRequest"), file, "firstRequest"), c, file, "firstRequest");
    if (c.firstRequest.currenciesCost.empty()) {
        Fields(top.Get("firstRequest"), file, "firstRequest").Fail("currenciesCost", "the tutorial's request needs a resource");
    }
}

// One sound of the sound bank (or none), with its loudness.
void ReadSound(const Fields& f, std::string& sound, float& gain) {
    // An absent sound and an empty one both mean silence, and only a name that is not empty is
    // looked up in the bank.
    sound = f.Has("sound") ? f.Text("sound", true) : std::string();
    if (!sound.empty() && !SoundBank::Has(sound))
        f.Fail("sound", fmt::format("no sound \"{}\" in the sound bank", sound));
    // Without the field the sound plays at full gain, 1, which is also the upper limit.
    gain = f.Has("gain") ? f.Number("gain", 0.0) : 1.f;
    if (gain > 1.f) f.Fail("gain", "must be at most 1");
}

// Every cue of the game has one entry, and only those.
void ReadFeedback(const Source& dir, GameContent& c) {
    const std::string file = "feedback.json";
    const Json doc = ReadFile(dir, file);
    Fields top(doc, file, "document");
    Fields music(top.Get("music"), file, "music");
    ReadSound(music, c.feedback.music, c.feedback.musicGain);
    const Json& cues = top.Get("cues");
    // Checks that the cues are an object before the loop below walks their keys.
    Fields table(cues, file, "cues");
    // First pass: refuses names the game does not know, so a misspelt cue is reported as such and
    // not just as a missing one.
    for (const auto& [name, value] : cues.items()) {
        if (!GameCues::FromName(name)) table.Fail(name, "is not a cue of the game");
    }
    // Second pass: goes by the game's own list, so the records end up in the order of
    // GameCues::Names whatever order the file has.
    for (std::string_view cueName : GameCues::Names) {
        const std::string name(cueName);
        if (!table.Has(name.c_str())) table.Fail(name, "missing");
        Fields f(cues[name], file, fmt::format("cue \"{}\"", name));
        FeedbackRecord::Cue cue;
        cue.name = name;
        ReadSound(f, cue.sound, cue.gain);
        // Absent counts as false; if present it must be a real boolean.
        cue.streak = f.Has("streak") && f.Bool("streak");
        cue.vibrateMs = f.Has("vibrateMs") ? static_cast<std::int32_t>(f.Integer("vibrateMs", 0, 400)) : 0;
        c.feedback.cues.push_back(std::move(cue));
    }
}

// The placeholders of a text ("{0}", "{1}"), which every language must use alike.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    // Collected as a set, so a translation may reorder or repeat them: "{0} of {1}" and "{1}: {0}"
    // give the same result. An opening brace with no closing one after it ends the search.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        out.insert(text.substr(open, close - open + 1));
    }
    return out;
}

TextTable ReadTextTable(const Source& dir, const std::string& language) {
    const std::string file = "texts." + language + ".json";
    const Json doc = ReadFile(dir, file);
    if (!doc.is_object() || doc.empty()) throw ContentError(fmt::format("{}: expected an object of texts by key", file));
    TextTable table{language, {}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // An empty text is refused, so a translation still to be written cannot pass as done.
        if (!it.value().is_string() || it.value().get<std::string>().empty()) {
            throw ContentError(fmt::format("{}: key '{}': expected a non-empty text", file, it.key()));
        }
        table.entries.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

// Every table has the keys of the first and no others, with the same placeholders.
void CheckSameKeys(const TextTable& first, const TextTable& other) {
    const std::string firstFile = "texts." + first.language + ".json";
    const std::string otherFile = "texts." + other.language + ".json";
    for (const auto& [key, text] : first.entries) {
        auto it = other.entries.find(key);
        if (it == other.entries.end()) {
            throw ContentError(fmt::format("{}: key '{}': missing ({} has it)", otherFile, key, firstFile));
        }
        if (Placeholders(it->second) != Placeholders(text)) {
            throw ContentError(fmt::format("{}: key '{}': its placeholders differ from {}", otherFile, key, firstFile));
        }
    }
    // The first loop finds keys that the other table lacks. This one finds those that only the
    // other has, and names the first table's file as the one to complete.
    for (const auto& [key, text] : other.entries) {
        if (!first.entries.count(key)) {
            throw ContentError(fmt::format("{}: key '{}': missing ({} has it)", firstFile, key, otherFile));
        }
    }
}

// Each land's name in each language, filed under "land.<kind>".
void AddLandNames(const GameContent& c, TextTable& table) {
    const std::string file = "texts." + table.language + ".json";
    for (const auto& land : c.lands) {
        const std::string key = "land." + land.typeName;
        // emplace does not overwrite. Since type names are unique among the lands, a clash means
        // that the text file has this key itself, and the name would then have two sources.
        if (!table.entries.emplace(key, land.names.at(table.language)).second) {
            throw ContentError(fmt::format("{}: key '{}': the land {} names its kind in lands.json", file, key,
                                           Quoted(land.id)));
        }
    }
}

void ReadTexts(const Source& dir, GameContent& c) {
    for (const char* language : ContentLoader::Languages) {
        c.texts.push_back(ReadTextTable(dir, language));
        // Added before the tables are compared, so the placeholders in land names are checked
        // across languages as well.
        AddLandNames(c, c.texts.back());
    }
    // Comparing each table with the first is enough: tables that match it also match one another.
    for (std::size_t i = 1; i < c.texts.size(); ++i) CheckSameKeys(c.texts.front(), c.texts[i]);
}

}  // namespace

std::filesystem::path ContentLoader::DefaultDirectory() {
    // The environment variable wins if it is set and not empty; otherwise the directory fixed at
    // build time is used.
    if (const char* env = std::getenv("AGRIMO_CONTENT_DIR"); env && *env) return env;
    return AGRIMO_DATA_DIR_DEFAULT;
}

namespace {

ContentLoader::Result LoadFrom(const Source& source) {
    ContentLoader::Result result;
    try {
        // Filled as a local and moved into the result after the last reader, so a fault halfway
        // leaves no partial content behind.
        GameContent c;
        // Resources come first because lands and requests look them up. Levels follow lands to
        // assign their unlocks, farms follow levels for the cap check, and the inventory bar and
        // texts need the lands.
        ReadResources(source, c);
        ReadLands(source, c);
        ReadLevels(source, c);
        ReadFarms(source, c);
        ReadRequests(source, c);
        ReadInventoryBar(source, c);
        ReadFeedback(source, c);
        ReadTexts(source, c);
        result.content = std::move(c);
    } catch (const ContentError& e) {
        result.error = e.what();
    } catch (const std::exception& e) {
        // A JSON value of an unexpected shape deep inside a record.
        result.error = std::string("content: ") + e.what();
    }
    return result;
}

}  // namespace

ContentLoader::Result ContentLoader::Load(const std::filesystem::path& directory) {
    // The source only borrows the path; that is enough, as it is not used after LoadFrom returns.
    return LoadFrom(Source{&directory, nullptr});
}

ContentLoader::Result ContentLoader::LoadTexts(const Texts& files) { return LoadFrom(Source{nullptr, &files}); }

}  // namespace Agrimo

/*
 * Checks how a shader library keeps programs by name and which parameter layouts it accepts. The
 * helpers build small programs, a test registers them, and the index that Register returns leads
 * back to the stored entry. That index survives a second registration of the same name, so a test
 * can compare the entry, its revision and the count before and after. A refused program yields -1
 * and must leave the library as it was.
 */
#include "platform/core/Engine.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderProperty.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

using Parameter = ShaderProgram::Parameter;
using Kind = Parameter::Kind;

Parameter Param(const char* property, Kind kind, int vector, int component) {
    Parameter p;
    p.property = property;
    p.kind = kind;
    p.vector = vector;
    p.component = component;
    return p;
}

ShaderProgram Program(const char* name, std::vector<Parameter> parameters = {}) {
    ShaderProgram p;
    p.name = name;
    p.parameters = std::move(parameters);
    return p;
}

// The engine has to be declared before the library: members initialise in declaration order, and
// the reference is fetched from the engine.
struct ShaderLibraryTest : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>()};
    ShaderLibrary& library = engine.GetService<ShaderLibrary>();
};

}  // namespace

TEST_F(ShaderLibraryTest, HasLitAndUnlitAndAnUnknownNameFallsBackToLit) {
    ASSERT_TRUE(library.Has(ShaderLibrary::Lit));
    ASSERT_TRUE(library.Has(ShaderLibrary::Unlit));
    const int lit = library.IndexOf(ShaderLibrary::Lit);
    const int unlit = library.IndexOf(ShaderLibrary::Unlit);
    EXPECT_NE(lit, unlit);
    EXPECT_TRUE(library.At(lit).program.lit);
    EXPECT_FALSE(library.At(unlit).program.lit);
    EXPECT_GT(library.At(unlit).program.queue, library.At(lit).program.queue) << "flat markers draw over lit ground";
    // IndexOf cannot report a miss, because it answers an unknown name with the index of Lit. Has
    // is what tells the two apart.
    for (const char* name : {"", "NoSuchProgram", "lit"}) {
        EXPECT_EQ(library.IndexOf(name), lit) << name;
        EXPECT_FALSE(library.Has(name)) << name;
    }
}

TEST_F(ShaderLibraryTest, RegisteringANameAgainReplacesItInPlace) {
    const int count = library.Count();
    const int index = library.Register(Program("Tint", {Param("_Tint", Kind::Vector, 0, 0)}));
    ASSERT_GE(index, 0);
    EXPECT_EQ(library.Count(), count + 1);
    EXPECT_EQ(library.IndexOf("Tint"), index);
    // Taken as a number, not as a reference to the entry: the second Register changes the entry in
    // place, and the old value is needed to see the step of one.
    const std::uint32_t first = library.At(index).revision;
    ASSERT_EQ(library.At(index).propertyIds.size(), 1u);
    EXPECT_EQ(library.At(index).propertyIds[0], ShaderProperty::Id("_Tint"));

    // _Tint moves from position 0 to position 1, so this passes only if the property ids are
    // rebuilt in the new parameter order, not kept or appended to.
    ShaderProgram again = Program("Tint", {Param("_Amount", Kind::Float, 1, 3), Param("_Tint", Kind::Vector, 0, 0)});
    again.transparent = true;
    EXPECT_EQ(library.Register(again), index);
    EXPECT_EQ(library.Count(), count + 1);
    const ShaderLibrary::Entry& entry = library.At(index);
    EXPECT_EQ(entry.revision, first + 1);
    EXPECT_TRUE(entry.program.transparent);
    ASSERT_EQ(entry.propertyIds.size(), 2u);
    EXPECT_EQ(entry.propertyIds[0], ShaderProperty::Id("_Amount"));
    EXPECT_EQ(entry.propertyIds[1], ShaderProperty::Id("_Tint"));
}

TEST_F(ShaderLibraryTest, RefusesParametersThatDoNotFitTheInstance) {
    struct Case {
        const char* what;
        std::vector<Parameter> parameters;
        bool accepted;
    };
    // Components run from 0 to 3. A float takes one, a span takes two and a vector takes all from
    // its component to the end. A span at 2 fills 2 and 3; at 3 it would need a component 4.
    const Case cases[] = {
        {"a float in the last component", {Param("_A", Kind::Float, 1, 3)}, true},
        {"a span in the last two", {Param("_A", Kind::WorldSpanZ, 0, 2)}, true},
        {"a vector from the second component takes the rest", {Param("_A", Kind::Vector, 0, 1), Param("_B", Kind::Float, 0, 0)}, true},
        {"a span past the end", {Param("_A", Kind::WorldSpanZ, 0, 3)}, false},
        {"a vector past the instance's vectors", {Param("_A", Kind::Vector, ShaderProgram::kParameterVectors, 0)}, false},
        {"a negative vector", {Param("_A", Kind::Float, -1, 0)}, false},
        {"a component past the end", {Param("_A", Kind::Float, 0, 4)}, false},
        {"a float inside a vector", {Param("_A", Kind::Vector, 1, 0), Param("_B", Kind::Float, 1, 2)}, false},
        {"two spans overlapping", {Param("_A", Kind::WorldSpanZ, 0, 0), Param("_B", Kind::WorldSpanZ, 0, 1)}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name for each case, so an accepted one adds exactly one entry and Has cannot be
        // answered by an earlier case.
        const std::string name = "Case" + std::to_string(n++);
        const int count = library.Count();
        const int index = library.Register(Program(name.c_str(), c.parameters));
        EXPECT_EQ(index >= 0, c.accepted) << c.what;
        EXPECT_EQ(library.Has(name), c.accepted) << c.what;
        EXPECT_EQ(library.Count(), count + (c.accepted ? 1 : 0)) << c.what;
    }
    EXPECT_EQ(library.Register(Program("")), -1) << "a program needs a name";
}

TEST_F(ShaderLibraryTest, ARefusedRegistrationKeepsTheProgramOfThatName) {
    const int index = library.Register(Program("Tint", {Param("_Tint", Kind::Vector, 0, 0)}));
    ASSERT_GE(index, 0);
    // Vector 1 is accepted in the cases above and vector 2 is refused here, so this literal
    // depends on an instance having two parameter vectors.
    EXPECT_EQ(library.Register(Program("Tint", {Param("_Tint", Kind::Vector, 2, 0)})), -1);
    EXPECT_EQ(library.IndexOf("Tint"), index);
    EXPECT_EQ(library.At(index).program.parameters[0].vector, 0);
}

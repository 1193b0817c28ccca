/*
 * Pins the order in which a HandleSet is walked as handles come and go, and what becomes of an
 * entry whose object has died. The objects belong to an Engine, and Names turns a walk into
 * strings so that order and dead entries are compared in one step.
 */
#include "platform/core/HandleSet.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string> Names(const HandleSet<SceneObject>& set) {
    std::vector<std::string> out;
    for (const auto& h : set) out.push_back(h.Get() ? h->Name() : "(dead)");
    return out;
}

}  // namespace

TEST(HandleSet, VisitsInAdditionOrderAndFillsARemovedPlaceWithTheLast) {
    Engine engine;
    HandleSet<SceneObject> set;
    std::vector<SceneObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) objects.push_back(&engine.CreateObject(name));
    // Added in an order that is neither creation nor address order.
    for (int i : {2, 0, 3, 1}) EXPECT_TRUE(set.Insert(Handle<SceneObject>(objects[i])));
    EXPECT_FALSE(set.Insert(Handle<SceneObject>(objects[0]))) << "added twice";
    EXPECT_EQ(Names(set), (std::vector<std::string>{"c", "a", "d", "b"}));

    EXPECT_TRUE(set.Erase(Handle<SceneObject>(objects[0])));
    EXPECT_FALSE(set.Erase(Handle<SceneObject>(objects[0]))) << "removed twice";
    // The last entry, b, took the place of a: c,a,d,b became c,b,d and not c,d,b.
    EXPECT_EQ(Names(set), (std::vector<std::string>{"c", "b", "d"}));
    EXPECT_TRUE(set.Erase(Handle<SceneObject>(objects[3])));
    EXPECT_EQ(Names(set), (std::vector<std::string>{"c", "b"}));
    EXPECT_FALSE(set.Contains(Handle<SceneObject>(objects[3])));
    // The first Erase moved b, so this lookup has to find it at its new place.
    EXPECT_TRUE(set.Contains(Handle<SceneObject>(objects[1])));
}

TEST(HandleSet, ADeadEntryStaysUntilRemoved) {
    Engine engine;
    HandleSet<SceneObject> set;
    SceneObject& gone = engine.CreateObject("gone");
    Handle<SceneObject> h(gone);
    set.Insert(h);
    set.Insert(Handle<SceneObject>(engine.CreateObject("kept")));
    engine.Destroy(gone);
    engine.Step(0.0);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"(dead)", "kept"}));
    // The handle still matches its entry after the object is gone, so whoever kept the handle can
    // remove the dead entry.
    EXPECT_TRUE(set.Erase(h));
    EXPECT_EQ(Names(set), (std::vector<std::string>{"kept"}));
}

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UIEvent.h"
#include "support/EngineFixture.h"

namespace {

struct Counter {
    int value = 0;
};

struct Tag : Behaviour {
    int id = 0;
};

GameObject* Tagged(const std::string& name, int id) {
    auto* go = GameObject::Create(name);
    go->AddComponent<Tag>()->id = id;
    return go;
}

std::vector<int> Ids(const ObjectsOfType<Tag>& tags) {
    std::vector<int> ids;
    for (Tag* t : tags) ids.push_back(t->id);
    return ids;
}

}  // namespace

// What one engine keeps for itself (its local state, the prefabs registered with it) is gone when the
// next engine starts, whether the first is still there or not.
TEST(EngineInstance, LocalStateAndPrefabsStayWithTheirEngine) {
    {
        Engine first(EngineConfig{true});
        first.Local<Counter>().value = 5;
        Resources::RegisterPrefab("OnlyFirst", [] { return GameObject::Create("OnlyFirst"); });
        EXPECT_TRUE(Resources::HasPrefab("OnlyFirst"));
        EXPECT_EQ(EngineLocal<Counter>().value, 5);
    }
    Engine second(EngineConfig{true});
    EXPECT_EQ(second.Local<Counter>().value, 0);
    EXPECT_EQ(EngineLocal<Counter>().value, 0);
    EXPECT_FALSE(Resources::HasPrefab("OnlyFirst"));
    EXPECT_EQ(Resources::Instantiate("OnlyFirst"), nullptr);
}

TEST(EngineInstance, TwoEnginesSideBySideKeepTheirOwnState) {
    auto first = std::make_unique<Engine>(EngineConfig{true});
    first->Local<Counter>().value = 1;
    Engine second(EngineConfig{true});  // now the current one
    second.Local<Counter>().value = 2;
    EXPECT_EQ(first->Local<Counter>().value, 1);
    EXPECT_EQ(EngineLocal<Counter>().value, 2);
    first.reset();
    EXPECT_EQ(second.Local<Counter>().value, 2);
}

// A type query answers from the engine it runs in; a new engine's objects never mix with the last one's.
TEST(EngineInstance, TypeQueriesAnswerForTheCurrentEngineOnly) {
    {
        Engine first(EngineConfig{true});
        Tagged("A", 1);
        Tagged("B", 2);
        EXPECT_EQ(Ids(FindObjectsOfType<Tag>()), std::vector<int>({1, 2}));
    }
    Engine second(EngineConfig{true});
    EXPECT_TRUE(FindObjectsOfType<Tag>().empty());
    Tagged("C", 3);
    EXPECT_EQ(Ids(FindObjectsOfType<Tag>()), std::vector<int>({3}));
}

class TypeQueryView : public EngineFixture {};

// Objects made while a loop walks a query show in the next query, not in the loop; objects destroyed
// at once are passed over, so the loop never touches a dead component.
TEST_F(TypeQueryView, CreatingAndDestroyingWhileIteratingIsSafe) {
    Tagged("A", 1);
    Ref<GameObject> b(Tagged("B", 2));
    Tagged("C", 3);
    std::vector<int> seen;
    for (Tag* t : FindObjectsOfType<Tag>()) {
        seen.push_back(t->id);
        if (t->id == 1) {
            Tagged("D", 4);
            Object::DestroyImmediate(b.get());
            // A query inside the loop sees the new object and leaves the loop's range as it was.
            EXPECT_EQ(Ids(FindObjectsOfType<Tag>()), std::vector<int>({1, 3, 4}));
        }
    }
    EXPECT_EQ(seen, std::vector<int>({1, 3}));
    EXPECT_EQ(Ids(FindObjectsOfType<Tag>()), std::vector<int>({1, 3, 4}));
    EXPECT_EQ(FindObjectsOfType<Tag>().size(), 3u);
    EXPECT_EQ(FindObjectOfType<Tag>()->id, 1);
}

TEST_F(TypeQueryView, AnUnchangedSceneAnswersFromTheSameSnapshot) {
    Tagged("A", 1);
    auto once = FindObjectsOfType<Tag>();
    auto again = FindObjectsOfType<Tag>();
    EXPECT_TRUE(once.begin() == again.begin());  // no copy made for the second query
    Tagged("B", 2);
    EXPECT_FALSE(FindObjectsOfType<Tag>().begin() == once.begin());
    EXPECT_EQ(Ids(once), std::vector<int>({1}));  // the old range still reads what it was taken from
}

// Whatever a game callback throws, a standard exception or anything else, is logged and the callers go
// on: the other handlers run and the frame completes.
class CallbackGuards : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddModule(std::make_unique<TweenSystem>());
    }
};

TEST_F(CallbackGuards, ThrowingHandlersAreLoggedAndTheRestRun) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
    };
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("broken handler"); }},
        {"a non-standard value", [] { throw 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        UIEvent<> click;
        int after = 0;
        click.AddPersistentListener(c.thrower);
        click.AddPersistentListener([&] { ++after; });
        EXPECT_NO_THROW(click.Invoke());
        EXPECT_EQ(after, 1);

        auto* probe = GameObject::Create("Probe")->AddComponent<ProbeBehaviour>();
        probe->onUpdate = c.thrower;
        int invoked = 0, completed = 0;
        probe->Invoke([&] { ++invoked; }, 0.0f);
        Tween::Move(probe->gameObject(), Vector3(1, 0, 0), 0.05f).SetOnComplete(c.thrower);
        Tween::Move(GameObject::Create("Other"), Vector3(1, 0, 0), 0.05f).SetOnComplete([&] { ++completed; });
        EXPECT_NO_THROW(Frames(10));
        EXPECT_EQ(invoked, 1);
        EXPECT_EQ(completed, 1);
        EXPECT_GE(probe->updates, 10);
        EXPECT_GE(log.Count(LogLevel::Error, "a UI event handler"), 1);
        EXPECT_GE(log.Count(LogLevel::Error, "a tween's completion"), 1);
        EXPECT_GE(log.Count(LogLevel::Error, "an update"), 10);
        Object::DestroyImmediate(probe->gameObject());
    }
}

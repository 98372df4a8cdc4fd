#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "support/TestEngine.hpp"

using namespace engine;

namespace {

const std::vector<std::string> kLabels{"a", "b", "c", "Untagged", "Nino"};

// On its way out it takes another name and tag, as an on-destroy may.
class RenamesOnDestroy : public Behaviour {
public:
    void OnDestroy() override {
        gameObject().name = "renamed-on-destroy";
        gameObject().tag = "b";
    }
};

// What the lookups must say: a walk over every object in creation order.
GameObject* FirstBy(Engine& e, bool byTag, const std::string& label) {
    for (auto& o : e.scene().objects())
        if ((byTag ? o->tag : o->name) == label && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// A kept tag list, walked as the lookups walk it.
std::vector<GameObject*> Walk(const std::vector<GameObject*>& kept) {
    std::vector<GameObject*> out;
    Scene::ForEachFindable(kept, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

// Every object carrying the tag, switched on or off: what a kept list holds.
std::size_t CountTagged(Engine& e, const std::string& tag) {
    std::size_t n = 0;
    for (auto& o : e.scene().objects()) n += o->tag == tag;
    return n;
}

std::vector<GameObject*> AllByTag(Engine& e, const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : e.scene().objects())
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Objects made (some as children), renamed, re-tagged, switched off and on and
// destroyed (some renaming themselves on the way out), in a random order: after
// every change the indexed lookups give what a walk over the scene gives, and so do
// the tag lists held from before any object carried the tag, through a scene cleared.
TEST(SceneIndexTest, LookupsByNameAndTagFollowEveryChange) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        auto e = testing_support::MakeEngine(seed);
        std::mt19937 rng(seed);
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        auto label = [&] { return kLabels[pick(kLabels.size())]; };
        std::vector<const std::vector<GameObject*>*> kept;
        for (const std::string& l : kLabels) kept.push_back(&e->scene().KeptTag(l));
        for (int step = 0; step < 600; ++step) {
            if (step == 300) e->scene().DestroyAll();
            const auto& objects = e->scene().objects();
            GameObject* some = objects.empty() ? nullptr : objects[pick(objects.size())].get();
            switch (pick(8)) {
                case 0:
                case 1: {
                    Transform* parent = some && pick(3) == 0 ? &some->transform() : nullptr;
                    GameObject& o = e->CreateObject(label(), parent);
                    o.tag = label();
                    if (pick(4) == 0) o.AddComponent<RenamesOnDestroy>();
                    break;
                }
                case 2: if (some) some->name = label(); break;
                case 3: if (some) some->tag = label(); break;
                case 4: if (some) some->SetActive(!some->activeSelf()); break;
                case 5: if (some) e->Destroy(*some); break;
                case 6: e->Frame(1.f / 60.f); break;
                case 7:  // many at once, so that one list loses more than a few in a frame
                    for (int n = 0; n < 12 && !objects.empty(); ++n) e->Destroy(*objects[pick(objects.size())]);
                    break;
            }
            for (const std::string& l : kLabels) {
                ASSERT_EQ(e->Find(l), FirstBy(*e, false, l)) << "step " << step << " name " << l;
                ASSERT_EQ(e->FindWithTag(l), FirstBy(*e, true, l)) << "step " << step << " tag " << l;
                ASSERT_EQ(e->FindAllWithTag(l), AllByTag(*e, l)) << "step " << step << " tag " << l;
            }
            for (std::size_t i = 0; i < kLabels.size(); ++i) {
                ASSERT_EQ(Walk(*kept[i]), AllByTag(*e, kLabels[i])) << "step " << step << " kept tag " << kLabels[i];
                ASSERT_EQ(kept[i]->size(), CountTagged(*e, kLabels[i])) << "step " << step << " kept tag " << kLabels[i];
                ASSERT_EQ(kept[i], &e->scene().KeptTag(kLabels[i]));
            }
        }
        EXPECT_EQ(e->Find("renamed-on-destroy"), nullptr);
    }
}

// Something may still hold an object after it went and give it a label: the index
// is not told (it would hold the object past its life).
TEST(SceneIndexTest, ALabelGivenAfterTheEndLeavesTheIndexAlone) {
    auto e = testing_support::MakeEngine();
    const auto& kept = e->scene().KeptTag("a");
    GameObject& o = e->CreateObject("x");
    o.tag = "a";
    std::shared_ptr<GameObject> held = e->scene().objects().back();
    e->Destroy(o);
    e->Frame(1.f / 60.f);
    ASSERT_TRUE(kept.empty());
    held->tag = "b";
    held->tag = "a";
    held->name = "y";
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(e->scene().KeptTag("b").empty());
    EXPECT_EQ(e->Find("y"), nullptr);
}

}  // namespace

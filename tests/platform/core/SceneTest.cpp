/*
 * Runs a scene in a headless engine and checks callback order, destruction, templates, transforms
 * and component lookups. Recorder components append their callbacks to a shared string, so
 * comparing that string checks order across objects as well as within one. Structural calls such
 * as SetActive take effect at once, while Destroy waits for the end of a frame, which is why the
 * tests step frames before looking for what is gone. The transform and lookup tests compare
 * remembered answers with freshly computed ones after changes that must make the old answers
 * invalid.
 */
#include "platform/core/Scene.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "tests/platform/HeadlessEngine.h"
#include <functional>
#include <gtest/gtest.h>

namespace {
// Records every engine call it receives, in order.
struct Recorder : Component {
    // Several recorders may share one string; that is what makes the order between objects
    // visible.
    std::string* log;
    std::string id;
    Recorder(std::string* l, std::string i) : log(l), id(std::move(i)) {}
    // Writes for example "a:awake " with a space at the end, so the expected strings below end in
    // a space too.
    void put(const char* what) { *log += id + ":" + what + " "; }
    void Awake() override { put("awake"); }
    void Start() override { put("start"); }
    void OnEnable() override { put("enable"); }
    void OnDisable() override { put("disable"); }
    void Update() override { put("update"); }
    void LateUpdate() override { put("late"); }
    void OnDestroy() override { put("destroy"); }
    void OnApplicationPause(bool p) override { put(p ? "pause" : "resume"); }
};
} // namespace

TEST(Scene, CallsArriveInTheDocumentedOrder) {
    HeadlessEngine h;
    std::string log;
    auto& o = h.scene().CreateObject("a");
    o.AddComponent<Recorder>(&log, "a");
    // Awake and enable run inside AddComponent; start waits for the object's first frame.
    EXPECT_EQ(log, "a:awake a:enable ");
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, "a:start a:update a:late ");
    log.clear();
    o.SetActive(false);
    EXPECT_EQ(log, "a:disable ");
    h.frames(1);
    // An inactive object gets neither update nor late update, so the frame adds nothing.
    EXPECT_EQ(log, "a:disable ");
    o.SetActive(true);
    // Switching on again brings enable alone: awake and start have already run and are not
    // repeated.
    EXPECT_EQ(log, "a:disable a:enable ");
    log.clear();
    h.backend().pauseApp();
    h.frames(1);
    // The pause is requested between frames and delivered after the next frame's update and late
    // update.
    EXPECT_EQ(log, "a:update a:late a:pause ");
    log.clear();
    h.scene().Destroy(&o);
    EXPECT_TRUE(o.alive()); // destruction waits for the end of the frame
    h.frames(1);
    // The doomed object still takes part in its last frame, then gets disable before destroy.
    EXPECT_EQ(log, "a:update a:late a:disable a:destroy ");
}

TEST(Scene, LoadingDefersCreationAndInactiveObjectsWaitForActivation) {
    HeadlessEngine h;
    std::string log;
    // Between BeginLoad and EndLoad objects can be built and switched off without a callback
    // running on half-built content.
    h.scene().BeginLoad();
    auto& a = h.scene().CreateObject("a");
    a.AddComponent<Recorder>(&log, "a");
    auto& b = h.scene().CreateObject("b", &a);
    b.AddComponent<Recorder>(&log, "b");
    b.SetActive(false);
    EXPECT_EQ(log, "");
    h.scene().EndLoad();
    // b was switched off before the load ended, so even its awake is held back until it is first
    // activated.
    EXPECT_EQ(log, "a:awake a:enable ");
    log.clear();
    b.SetActive(true); // creation and activation run before SetActive returns
    EXPECT_EQ(log, "b:awake b:enable ");
    log.clear();
    a.SetActive(false);
    // Switching the parent off disables the child as well but leaves the child's own flag set; the
    // two queries tell these states apart.
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(log, "a:disable b:disable ");
}

TEST(Scene, HierarchyLookupsAndReparenting) {
    HeadlessEngine h;
    auto& root = h.scene().CreateObject("root");
    auto& child = h.scene().CreateObject("child", &root);
    auto& grand = h.scene().CreateObject("grand", &child);
    grand.tag = "Enemy";
    std::string log;
    grand.AddComponent<Recorder>(&log, "g");
    // The path is relative to the object asked and names one child per step, parted by slashes.
    EXPECT_EQ(root.Find("child/grand"), &grand);
    EXPECT_EQ(h.scene().FindWithTag("Enemy"), &grand);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(h.scene().FindObjectOfType<Recorder>(), nullptr);

    root.transform().setPosition({10, 0, 0});
    child.transform().setLocalPosition({1, 2, 0});
    EXPECT_EQ(child.transform().position(), (Vector3{11, 2, 0}));
    // With true the local position is recomputed: without a parent it becomes the world position
    // (11, 2, 0).
    child.SetParent(nullptr, true); // keeps its world placement
    EXPECT_EQ(child.transform().position(), (Vector3{11, 2, 0}));
    // With false the local (11, 2, 0) stays and is now read under root at (10, 0, 0), which moves
    // the object to (21, 2, 0).
    child.SetParent(&root, false); // keeps its local placement
    EXPECT_EQ(child.transform().localPosition(), (Vector3{11, 2, 0}));
    EXPECT_EQ(child.transform().position(), (Vector3{21, 2, 0}));

    child.SetActive(false);
    EXPECT_EQ(h.scene().FindWithTag("Enemy"), nullptr); // tags find active objects only
}

// Objects switched off sit out the frame loop; switched on again they run in their creation place.
// One switched on during a pass runs in that pass when its place is still ahead, else from the next.
TEST(Scene, ObjectsSwitchedBackOnRunInCreationOrder) {
    struct Switcher : Component {
        std::function<void()> onUpdate;
        void Update() override {
            if (onUpdate) onUpdate();
        }
    };
    HeadlessEngine h;
    std::string log;
    auto& early = h.scene().CreateObject("early");
    early.AddComponent<Recorder>(&log, "early");
    auto& sw = h.scene().CreateObject("switch").AddComponent<Switcher>();
    auto& b = h.scene().CreateObject("b");
    auto& rb = b.AddComponent<Recorder>(&log, "b");
    auto& c = h.scene().CreateObject("c");
    c.AddComponent<Recorder>(&log, "c");
    // Lets each recorder get its start now, so that later logs hold no start entries.
    h.frames(1);
    early.SetActive(false);
    c.SetActive(false);
    // Switches off the component alone, while its object b stays active; c and early are switched
    // off as whole objects.
    rb.setEnabled(false);
    h.frames(3); // long enough for the lists to drop them
    log.clear();
    // Runs inside the switch's own update, after early's place in the pass and before those of b
    // and c.
    sw.onUpdate = [&] {
        c.SetActive(true);
        early.SetActive(true);
        rb.setEnabled(true);
        sw.onUpdate = nullptr;
    };
    h.frames(1);
    // The enables follow the order of the calls, the updates the order of creation. Early's place
    // in the update pass has gone by, so it gets no update in this frame, but the late pass comes
    // afterwards and includes it.
    EXPECT_EQ(log, "c:enable early:enable b:enable b:update c:update early:late b:late c:late ");
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, "early:update b:update c:update early:late b:late c:late ");
}

TEST(Scene, DestroyingDuringIterationAndFromOwnCallbackIsSafe) {
    struct SelfDestroyer : Component {
        void Update() override { scene().Destroy(&gameObject()); }
    };
    struct Killer : Component {
        Ref<GameObject> victim; // a handle: the victim is gone after the first frame
        void Update() override {
            if (victim) scene().Destroy(victim.get());
        }
    };
    HeadlessEngine h;
    auto& a = h.scene().CreateObject("a");
    a.AddComponent<SelfDestroyer>();
    auto& b = h.scene().CreateObject("b");
    auto& k = b.AddComponent<Killer>();
    auto& c = h.scene().CreateObject("c");
    std::string log;
    c.AddComponent<Recorder>(&log, "c");
    k.victim = Ref<GameObject>(c);
    Ref<GameObject> ra(a), rc(c);
    // The second frame matters: the killer updates again after its victim has gone and must find
    // its handle empty.
    h.frames(2);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // What remains is b, which holds the killer.
    EXPECT_EQ(h.scene().objectCount(), 1u);
    // Using a dead handle throws an exception that can be caught, instead of reaching into a
    // destroyed object.
    EXPECT_THROW(ra->name, MissingReference);
}

TEST(Scene, ComponentDestroyLeavesTheObjectAndErrorsStopOneCall) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            throw MissingReference("boom");
        }
    };
    HeadlessEngine h;
    LogCapture logs;
    auto& o = h.scene().CreateObject("o");
    auto& t = o.AddComponent<Thrower>();
    h.frames(3);
    // An exception ends that one update call; the component stays enabled and is called again in
    // the next frame, so three frames give three updates and three log lines.
    EXPECT_EQ(t.updates, 3);
    EXPECT_EQ(logs.count("o: Update stopped: boom"), 3);
    Ref<Thrower> rt(t);
    // Removal happens by the end of the next frame, so the frame has to run before the handle
    // reads as empty.
    t.DestroySelf();
    h.frames(1);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(Ref<GameObject>(o));
    EXPECT_EQ(o.GetComponent<Thrower>(), nullptr);
}

TEST(Scene, TemplatesHaveIdentityAndInstantiateAtAPlace) {
    HeadlessEngine h;
    std::string log;
    // The builder fills in the root it is handed; objects it creates under that root become part
    // of the instance.
    Template t("Spark", [&](GameObject& root) {
        root.tag = "Fx";
        root.AddComponent<Recorder>(&log, "s");
        h.scene().CreateObject("glow", &root);
    });
    Template copy = t;
    // A copy keeps the identity of its template, whereas a template built separately gets an id of
    // its own.
    EXPECT_EQ(copy, t);
    EXPECT_EQ(copy.id(), t.id());
    EXPECT_NE(Template("Other", [](GameObject&) {}).id(), t.id());
    auto& parent = h.scene().CreateObject("parent");
    parent.transform().setPosition({5, 5, 0});
    // The place is given in world space: under a parent at (5, 5, 0) the object still lands at (1,
    // 2, 0). Awake and enable have run by the time the call returns.
    auto& o = h.scene().Instantiate(t, {1, 2, 0}, Quaternion::Euler(0, 0, 90), &parent);
    EXPECT_EQ(log, "s:awake s:enable ");
    EXPECT_EQ(o.name, "Spark");
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_EQ(o.transform().position(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(o.transform().eulerAngles().z, 90, 1e-3);
    EXPECT_NE(o.Find("glow"), nullptr);
}

TEST(Transform, UiRectanglesFollowAnchorsAndPivot) {
    HeadlessEngine h;
    auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
    // Gives the root rectangle a fixed space to measure against, as it has no parent to take a
    // size from.
    canvas.transform().setParentRectSizeOverride({1080, 1920});
    auto& panel = h.scene().CreateObject("panel", &canvas, true);
    auto& r = panel.transform().rect();
    r.anchorMin = r.anchorMax = {0.5f, 1.0f}; // top centre
    r.pivot = {0.5f, 1.0f};
    r.sizeDelta = {200, 100};
    r.anchoredPosition = {0, -20};
    // Positions are measured from the canvas centre: the top edge is at 1920 / 2 = 960, and the
    // anchored offset of -20 gives 940.
    EXPECT_EQ(panel.transform().localPosition(), (Vector3{0, 940, 0}));
    auto& fill = h.scene().CreateObject("fill", &panel, true);
    fill.transform().rect().setStretch();
    EXPECT_EQ(fill.transform().rectSize(), (Vector2{200, 100}));
    // The panel hangs from its top pivot at 940 and is 100 high, so the centre of the stretched
    // child is at 940 - 50 = 890.
    EXPECT_EQ(fill.transform().position(), (Vector3{0, 890, 0}));
    panel.transform().setLocalPosition({100, 0, 0});
    // The same sum backwards: local y 0 lies 960 below the top anchor, so the anchored y becomes
    // -960.
    EXPECT_EQ(panel.transform().anchoredPosition(), (Vector2{100, -960}));
}

// Moving in x and y alone lands exactly where a full world move followed by a read would, at the root,
// under a turned and scaled parent, and inside a UI rectangle.
TEST(Transform, MovingInXAndYMatchesTheFullWorldMove) {
    HeadlessEngine h;
    auto& root = h.scene().CreateObject("root");
    root.transform().setLocalPosition({1, 2, 3});
    auto& turned = h.scene().CreateObject("turned");
    turned.transform().setLocalPosition({0.3f, -7, 1});
    // The tilt about x and y matters: under it, a world move in x and y can change the child's
    // local z as well.
    turned.transform().setLocalRotation(Quaternion::Euler(10, 20, 33));
    turned.transform().setLocalScale({1.7f, 0.6f, 2});
    auto& child = h.scene().CreateObject("child", &turned);
    child.transform().setLocalPosition({0.1f, 0.2f, 0.7f});
    auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
    canvas.transform().setParentRectSizeOverride({1080, 1920});
    auto& panel = h.scene().CreateObject("panel", &canvas, true);
    panel.transform().rect().sizeDelta = {200, 100};
    auto& ui = h.scene().CreateObject("ui", &panel, true);
    ui.transform().rect().anchoredPosition = {5, 9};
    // Rotation and scale come from their own walk and match the whole placement's.
    child.transform().setLocalRotation(Quaternion::Euler(0, 0, 15));
    child.transform().setLocalScale({2, 3, 1});
    EXPECT_EQ(child.transform().rotation(), turned.transform().localRotation() * Quaternion::Euler(0, 0, 15));
    // Scales multiply axis by axis down the tree, here to (3.4, 1.8, 2).
    EXPECT_EQ(child.transform().lossyScale(), Vector3::Scale({1.7f, 0.6f, 2}, {2, 3, 1}));
    EXPECT_EQ(ui.transform().rotation(), Quaternion{});
    for (GameObject* o : {&root, &child, &ui}) {
        SCOPED_TRACE(o->name);
        Transform& t = o->transform();
        Vector3 before = t.localPosition();
        // Keeps the world z, so the full move changes x and y alone and can be compared with
        // setPositionXY.
        Vector3 w = t.position();
        w.x = 12.345f;
        w.y = -6.789f;
        t.setPosition(w);
        Vector3 expectedLocal = t.localPosition(), expectedWorld = t.position();
        // Back to the start, so that both ways of moving set out from the same placement.
        t.setLocalPosition(before);
        Vector3 got = t.setPositionXY(12.345f, -6.789f);
        EXPECT_EQ(got, expectedWorld);
        EXPECT_EQ(t.localPosition(), expectedLocal);
    }
}

// A UI placement is found in one walk down the rectangles (each one's size from its parent's), and inside
// a StillScope it is kept and shared: both must give exactly what the rectangles say, and a kept
// placement must never outlive a move, a new anchor, a new size or a new parent.
TEST(Transform, KeptPlacementsMatchTheWalkAndForgetEveryMove) {
    HeadlessEngine h;
    auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
    canvas.transform().setParentRectSizeOverride({1080, 1920});
    canvas.transform().setLocalPosition({540, 960, 0});
    auto& panel = h.scene().CreateObject("panel", &canvas, true);
    auto& pr = panel.transform().rect();
    pr.setStretch();
    pr.sizeDelta = {-100, -100}; // 980 × 1820
    auto& row = h.scene().CreateObject("row", &panel, true);
    auto& rr = row.transform().rect();
    rr.anchorMin = rr.anchorMax = {0, 1}; // top left
    rr.pivot = {0, 1};
    rr.sizeDelta = {100, 50};
    rr.anchoredPosition = {10, -10};
    auto& label = h.scene().CreateObject("label", &row, true);
    label.transform().rect().setStretch();
    auto& spark = h.scene().CreateObject("spark", &label); // a world object under the UI
    spark.transform().setLocalPosition({1, 2, 3});
    auto& sheet = h.scene().CreateObject("sheet", nullptr, true); // a second tree to move things into
    sheet.transform().setParentRectSizeOverride({400, 400});

    // By hand: the panel's rectangle is (-490, -910) 980 × 1820; the row's pivot sits at its top left.
    EXPECT_EQ(row.transform().position(), (Vector3{60, 1860, 0}));
    // The row's top left is at (60, 1860) and it measures 100 × 50, so the centre of the stretched
    // label is (60 + 50, 1860 - 25).
    EXPECT_EQ(label.transform().position(), (Vector3{110, 1835, 0}));
    EXPECT_EQ(spark.transform().position(), (Vector3{111, 1837, 3}));
    EXPECT_EQ(label.transform().rectSize(), (Vector2{100, 50}));

    Transform* all[] = {&canvas.transform(), &panel.transform(), &row.transform(), &label.transform(),
                        &spark.transform()};
    struct Seen {
        Vector3 pos;
        Vector3 local;
        Rect rect;
    };
    // Takes down world position, a fixed world point in local space and the rectangle of the five
    // transforms. The rectangle handed out beside the local point must agree with localRect.
    auto look = [&] {
        std::vector<Seen> out;
        for (Transform* t : all) {
            Rect r;
            Vector3 local = t->InverseTransformPointAtOwnDepth({300, 1700}, &r);
            out.push_back({t->position(), local, r});
            EXPECT_EQ(r, t->localRect()) << t->gameObject().name;
        }
        return out;
    };
    auto same = [&](const std::vector<Seen>& a, const std::vector<Seen>& b, const char* what) {
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].pos, b[i].pos) << what << ": " << all[i]->gameObject().name;
            EXPECT_EQ(a[i].local, b[i].local) << what << ": " << all[i]->gameObject().name;
            EXPECT_EQ(a[i].rect, b[i].rect) << what << ": " << all[i]->gameObject().name;
        }
    };
    {
        // Read outside a scope as the reference; the first look inside the scope is compared with
        // it, then a second that can use kept placements.
        const auto walked = look();
        Transform::StillScope still;
        same(walked, look(), "kept");
        same(walked, look(), "kept, asked again");
    }
    const struct {
        const char* change;
        std::function<void()> apply;
        // Whether the change should shift the world position of at least one of the five
        // transforms.
        bool moves = true;
    } changes[] = {
        {"moved",
         [&] {
             row.transform().setAnchoredPosition({30, -40});
         }},
        {"re-anchored",
         [&] {
             rr.anchorMin = rr.anchorMax = {1, 0};
         }},
        {"new pivot",
         [&] {
             // The row's own position stays at its anchor offset, but its rectangle shifts around
             // the new pivot: the label goes from (50, -25) off the row's position to exactly on
             // it.
             row.transform().rect().pivot = {0.5f, 0.5f};
         }},
        {"parent resized",
         [&] {
             panel.transform().rect().sizeDelta = {-300, -20};
         }},
        {"root resized",
         [&] {
             canvas.transform().setParentRectSizeOverride({720, 1280});
         }},
        {"root moved",
         [&] {
             canvas.transform().setLocalPosition({360, 640, 5});
         }},
        {"scaled",
         [&] {
             panel.transform().setLocalScale({2, 0.5f, 1});
         }},
        {"turned",
         [&] {
             // The row turns about its central pivot, where the label's centre also lies, so it is
             // the spark's offset of (1, 2) that shows the turn.
             row.transform().setLocalEulerAngles({0, 0, 30});
         }},
        {"world child moved",
         [&] {
             spark.transform().setPosition({-4, 5, 6});
         }},
        {"re-parented", [&] { row.SetParent(&sheet, false); }},
        {"re-parented keeping its place", [&] { row.SetParent(&panel, true); }, false},
    };
    // The changes are not undone, so each case starts from the layout the previous one left.
    for (auto& c : changes) {
        std::vector<Seen> before;
        {
            Transform::StillScope still;
            before = look(); // kept, then the change below happens while they are kept
            c.apply();
            const auto kept = look();
            Transform::StillScope inner; // nested: still forgets nothing it must not
            same(kept, look(), c.change);
        }
        // No scope is open here, so these values come from a fresh walk and serve as the reference
        // for the new scope below.
        const auto walked = look();
        {
            Transform::StillScope still;
            same(walked, look(), c.change);
        }
        bool moved = false;
        // Compares with the look taken before the change, to show that the change had the effect
        // its entry claims.
        for (size_t i = 0; i < before.size(); ++i)
            moved |= !(before[i].pos == walked[i].pos);
        EXPECT_EQ(moved, c.moves) << c.change;
    }
    // A rectangle written through a reference kept from before (as a layout component may) shows in the
    // next scope.
    auto& kept = label.transform().rect();
    Vector3 first;
    {
        Transform::StillScope still;
        first = label.transform().position();
    }
    // Written straight into the rectangle after the scope has closed, without passing through a
    // Transform setter.
    kept.anchoredPosition = {7, 7};
    const Vector3 walked = label.transform().position();
    EXPECT_FALSE(walked == first);
    // A new scope must start from the present rectangles and not hand back what the first scope
    // kept.
    Transform::StillScope still;
    EXPECT_EQ(label.transform().position(), walked);
}

// The nearest component up the tree, remembered while the tree keeps its shape.
TEST(GameObject, ARememberedLookupUpTheTreeFollowsNewComponentsAndParents) {
    struct Marker : Component {};
    HeadlessEngine h;
    auto& top = h.scene().CreateObject("top");
    auto& mid = h.scene().CreateObject("mid", &top);
    auto& leaf = h.scene().CreateObject("leaf", &mid);
    auto& other = h.scene().CreateObject("other");
    // Asked before a marker exists, so that a remembered "none" would show up once one is added to
    // top.
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), nullptr);
    auto& onTop = top.AddComponent<Marker>();
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), &onTop);
    auto& onMid = mid.AddComponent<Marker>();
    // The marker on mid is nearer to leaf than the one on top, so it must replace the earlier
    // answer.
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), &onMid);
    EXPECT_EQ(mid.GetComponentInParentCached<Marker>(), &onMid);
    // Changing the parent has to drop the remembered answer too: other has no marker above or on
    // it.
    leaf.SetParent(&other);
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), nullptr);
    leaf.SetParent(&mid);
    h.scene().Destroy(&onMid);
    // The destroyed marker goes at the end of this frame; after it the search must pass mid and
    // reach top again.
    h.frames(1);
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), &onTop);
    EXPECT_EQ(leaf.GetComponentInParentCached<Marker>(), leaf.GetComponentInParent<Marker>());
}

namespace {
struct Shape : Component {};
struct Square : Shape {};
struct Tagged { // an interface beside Component: found by a cross-cast
    // The virtual destructor makes the type polymorphic, and it lets an object be deleted through
    // this interface.
    virtual ~Tagged() = default;
};
struct TaggedSquare : Square, Tagged {};
// A separate component type for each N, a cheap way to ask for many different types.
template <int N> struct Kind : Component {};
} // namespace

// Lookups by type are remembered per object: the answers (and their order) are those of a walk over the
// components, for more types than are kept in place, for several components of one type and for an
// interface, and they follow components added later.
TEST(GameObject, LookupsByTypeAnswerAsAWalkOverTheComponents) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("o");
    auto& first = o.AddComponent<Square>();
    o.AddComponent<Kind<1>>();
    auto& tagged = o.AddComponent<TaggedSquare>();
    auto& shape = o.AddComponent<Shape>();
    auto askAll = [&] { // eleven types, more than an object keeps in place
        EXPECT_NE(o.GetComponent<Kind<1>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<2>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<3>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<4>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<5>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<6>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<7>>(), nullptr);
        EXPECT_EQ(o.GetComponent<Kind<8>>(), nullptr);
        // Derived components count as their bases, and the order is that in which they were added.
        EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&first, &tagged, &shape}));
        EXPECT_EQ(o.GetComponents<Square>(), (std::vector<Square*>{&first, &tagged}));
        // The cast gives the address of the Tagged part, which may differ from that of the
        // component itself.
        EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));
    };
    askAll();
    askAll(); // remembered
    int n = 0;
    o.ForEachComponent<Shape>([&](Shape*) { ++n; });
    EXPECT_EQ(n, 3);
    // Added after the lists were remembered: it must appear at the end of the Square list.
    auto& later = o.AddComponent<Square>();
    EXPECT_EQ(o.GetComponents<Square>(), (std::vector<Square*>{&first, &tagged, &later}));
    EXPECT_EQ(o.GetComponent<Kind<8>>(), nullptr);
    // Kind<8> has been asked for several times and not found; the remembered absence must give way
    // to the new component.
    auto& eight = o.AddComponent<Kind<8>>();
    EXPECT_EQ(o.GetComponent<Kind<8>>(), &eight);
}

/*
 * Shows a ride's recorded figures in three places: live forces on the level HUD, a table on the
 * result screens and best times under the level tiles. BuildRecorder runs as a level scene part
 * and creates the recorder, which the G-meter then polls through a static pointer every frame. The
 * result panel reads the finished ride through a static call instead, so it needs no link to the
 * level scene. The G-meter setting is read while a level scene is built, so a change made with the
 * switch takes effect with the next one.
 */
#include "scenes/RideStatsUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/RideStats.h"
#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIFactory.h"
#include "scenes/BelowTopBanner.h"
#include "scenes/FlowSceneUI.h"
#include "scenes/LevelScene.h"
#include "track/TrackCart.h"

namespace {

constexpr Color kPlate = Color::FromHex(0x1B263B);
constexpr Color kValue = Color::FromHex(0xFFD166);
constexpr Color kMuted = Color::FromHex(0xC9D6E8);
constexpr Color kOn = Color::FromHex(0x3BB273);
constexpr Color kOff = Color::FromHex(0x6C757D);

// The value is rounded to the given decimals: 27.8 * 3.6 = 100.08 with no decimals and " km/h"
// reads "100 km/h". Text longer than 31 characters is cut, not written past the buffer.
std::string Fixed(float v, int decimals, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, static_cast<double>(v), unit);
    return buf;
}

// Positions count from the parent's top centre, so y grows more negative down the plate.
Text* Line(const std::string& name, Transform* parent, const std::string& text, int size, const Vector2& pos,
           const Vector2& box, const Color& color, TextAnchor align, bool bold = true) {
    Text* t = UIFactory::CreateText(name, parent, text, size, {0.5f, 1.0f}, pos, box, align);
    t->bold = bold;
    t->color = color;
    return t;
}

// Shows the lead cart's vertical and lateral force while the ride runs.
class GMeterDisplay : public Behaviour {
public:
    Ref<Text> vertical, lateral;
    GMeterDisplay() { SetCallbacks(kUpdate); }

protected:
    void Update() override {
        // With no recorder the meter falls back to a default force, so the labels don't hold on to
        // an old reading.
        const RideStatsRecorder* r = RideStatsRecorder::instance;
        const RideStats::GForce g = r ? r->meter().force() : RideStats::GForce{};
        // Rounded to what the label shows, so the text is rebuilt only when it reads differently.
        const int v = static_cast<int>(std::lround(g.vertical * 10.0f));
        // Lateral force loses its sign, so left and right read alike: -0.84 becomes 8 tenths and
        // shows "0.8 g". The vertical value keeps its sign, so a negative force shows as one.
        const int l = static_cast<int>(std::lround(std::abs(g.lateral) * 10.0f));
        if (v == shownV_ && l == shownL_) return;
        shownV_ = v;
        shownL_ = l;
        if (Text* t = vertical.get()) t->text = Fixed(v / 10.0f, 1, " g");
        if (Text* t = lateral.get()) t->text = Fixed(l / 10.0f, 1, " g");
    }

private:
    // In tenths of a g, a start value no real force comes near. The first Update therefore differs
    // from it and replaces the placeholder texts.
    int shownV_ = 1 << 30, shownL_ = 1 << 30;
};

// Without a HUD there is no meter, but the ride is still recorded.
void BuildGMeter(LevelSceneRefs& r) {
    if (!r.HUD) return;
    Image* plate = UIFactory::CreateImage("GMeter", r.HUD->transform(), {1.0f, 1.0f}, {-190, -110}, {300, 150},
                                          Color(kPlate.r, kPlate.g, kPlate.b, 0.88f));
    plate->sprite = FlowSceneUI::RoundSprite({300, 150}, 40.0f);
    plate->raycastTarget = false;
    plate->gameObject()->AddComponent<BelowTopBanner>();
    Transform* p = plate->transform();
    Line("VerticalLabel", p, "\u2195", 44, {-95, -42}, {70, 60}, kMuted, TextAnchor::MiddleCenter);
    Line("LateralLabel", p, "\u2194", 44, {-95, -106}, {70, 60}, kMuted, TextAnchor::MiddleCenter);
    auto* meter = plate->gameObject()->AddComponent<GMeterDisplay>();
    meter->vertical = Line("VerticalG", p, "1.0 g", 48, {35, -42}, {190, 60}, kValue, TextAnchor::MiddleLeft);
    meter->lateral = Line("LateralG", p, "0.0 g", 48, {35, -106}, {190, 60}, kValue, TextAnchor::MiddleLeft);
}

// Keeps a label just below a 3D tile on screen; hidden while the tile is hidden or off screen.
class TileLabelFollower : public Behaviour {
public:
    Ref<GameObject> tile;
    Ref<RectTransform> label;
    Ref<Canvas> canvas;
    float below = 1.8f;   // world units from the tile's centre down to the label
    TileLabelFollower() { SetCallbacks(kLateUpdate); }

protected:
    void LateUpdate() override {
        RectTransform* rt = label.get();
        if (!rt) return;
        GameObject* t = tile.get();
        Camera* cam = Camera::current();
        Canvas* c = canvas.get();
        bool shown = t && cam && c && t->activeInHierarchy();
        Vector3 s;
        if (shown) {
            // The offset follows the tile's own up axis, so the label stays at its lower edge even
            // when the tile is tilted.
            s = cam->WorldToScreenPoint(t->transform()->position() - t->transform()->up() * below);
            // z must be positive because a point behind the camera can still project to
            // coordinates inside the screen.
            shown = s.z > 0.0f && s.x >= 0 && s.y >= 0 && s.x < Screen::width && s.y < Screen::height;
        }
        // Only the children are switched. This behaviour sits on the label's own object, and
        // deactivating that would stop LateUpdate, so the label could not come back.
        for (Transform* child : rt->transform()->children()) child->gameObject()->SetActive(shown);
        if (!shown) return;
        // Screen pixels become canvas units: x = 960 at a scale of 1.5 gives 640. This fits
        // because the label is anchored to the canvas's bottom left corner. The lower bound keeps
        // a zero scale from dividing.
        const float k = std::max(1e-3f, c->GetScaleFactor());
        rt->anchoredPosition = Vector2(s.x / k, s.y / k);
    }
};

// The recorder is made whether or not the G-meter is on, since the result screens and best times
// use its figures too. leadCart stays unset when there are no carts or the first one has no
// Rigidbody.
void BuildRecorder(LevelSceneRefs& r) {
    auto* recorder = GameObject::Create("RideStats")->AddComponent<RideStatsRecorder>();
    recorder->theme = r.theme;
    recorder->level = r.level;
    if (!r.carts.empty())
        if (auto* body = r.carts.front()->GetComponent<Rigidbody>()) recorder->leadCart = body;
    if (RideStatsUI::GMeterOn()) BuildGMeter(r);
}

}  // namespace

namespace RideStatsUI {

bool GMeterOn() { return PlayerPrefs::GetInt(kGMeterKey) == 1; }

void RegisterLevelScenePart() { AddLevelScenePart("RideStats", 300, &BuildRecorder); }

void AddGMeterSwitch(Transform* panel, float y) {
    Text* label = UIFactory::CreateText("GMeterLabel", panel, "G-meter", 46, {0.0f, 1.0f}, {180, y}, {280, 80},
                                        TextAnchor::MiddleLeft);
    label->bold = true;
    Button* on = FlowSceneUI::CreateButton(panel, "gmeter_On", "G-meter ON", {0, 0}, kOn, {300, 88});
    Button* off = FlowSceneUI::CreateButton(panel, "gmeter_Off", "G-meter OFF", {0, 0}, kOff, {300, 88});
    // The listeners run long after this function has returned, so they hold copies of these
    // references and check them before use.
    Ref<GameObject> onObj(on->gameObject()), offObj(off->gameObject());
    for (Button* b : {on, off}) {
        // Both faces take the same place at the panel's right edge, so only one may be active at a
        // time.
        b->GetComponent<RectTransform>()->SetAnchoredRect({1.0f, 1.0f}, {-210, y}, {300, 88});
        if (auto* t = b->GetComponentInChildren<Text>(true)) t->fontSize = 38;
    }
    // The one place that switches the faces, which keeps them opposite to each other.
    auto show = [onObj, offObj](bool shown) {
        if (GameObject* o = onObj.get()) o->SetActive(shown);
        if (GameObject* o = offObj.get()) o->SetActive(!shown);
    };
    // Tapping the switch flips it: the ON face turns it off, the OFF face on.
    on->onClick.AddPersistentListener([show] {
        PlayerPrefs::SetInt(kGMeterKey, 0);
        show(false);
    });
    off->onClick.AddPersistentListener([show] {
        PlayerPrefs::SetInt(kGMeterKey, 1);
        show(true);
    });
    // Sets the first state from the stored setting; until then both faces lie on top of each
    // other.
    show(GMeterOn());
}

void AddStatisticsPanel(Transform* parent, bool completeScreen) {
    const auto& finished = RideStatsRecorder::Finished();
    if (!finished) return;
    const RideStats::Statistics& s = finished->stats;
    const Vector2 size{440, 740};
    // Half the size inward from the parent's top right corner, which puts the plate flush with
    // that corner.
    Image* panel = UIFactory::CreateImage("RideStatsPanel", parent, {1.0f, 1.0f}, {-size.x * 0.5f, -size.y * 0.5f},
                                          size, Color(kPlate.r, kPlate.g, kPlate.b, 0.94f));
    panel->sprite = FlowSceneUI::RoundSprite(size, 40.0f);
    panel->raycastTarget = false;
    Transform* p = panel->transform();
    Line("RideStatsTitle", p, "Ride stats", 50, {0, -60}, {400, 80}, Color::white, TextAnchor::MiddleCenter);
    // Each name becomes the value text's object name, and the caption gets the same name with
    // "Label" added. Speed is recorded in metres per second, so 25 * 3.6 shows as "90 km/h".
    const struct {
        const char* name;
        const char* label;
        std::string value;
    } rows[] = {
        {"StatTime", "Time", RideStats::FormatTime(s.time)},
        {"StatSpeed", "Top speed", Fixed(s.maxSpeed * 3.6f, 0, " km/h")},
        {"StatMaxG", "Max G", Fixed(s.maxVerticalG, 1, " g")},
        {"StatMinG", "Min G", Fixed(s.minVerticalG, 1, " g")},
        {"StatLateral", "Lateral", Fixed(s.maxLateralG, 1, " g")},
        {"StatAirtime", "Airtime", Fixed(s.airtime, 1, " s")},
        {"StatHeight", "Height", Fixed(s.maxHeight, 0, " m")},
        {"StatDrop", "Drop", Fixed(s.drop, 0, " m")},
        {"StatLength", "Length", Fixed(s.length, 0, " m")},
    };
    // Nine rows of 58 take y from -130 to -652, which puts the closing line at -664, still inside
    // the 740 high plate. Another row needs a taller plate.
    float y = -130;
    for (const auto& row : rows) {
        Line(std::string(row.name) + "Label", p, row.label, 34, {-95, y}, {210, 54}, kMuted, TextAnchor::MiddleLeft,
             false);
        Line(row.name, p, row.value, 36, {105, y}, {190, 54}, kValue, TextAnchor::MiddleRight);
        y -= 58;
    }
    // A new best is tested first, and an earlier best tells a beaten record from a first finish. A
    // slower ride shows the time to beat instead, and a failed ride gets no closing line.
    if (completeScreen && finished->newBest) {
        Line("NewBest", p, finished->previousBest ? "New best time!" : "First finish!", 40, {0, y - 12},
             {400, 60}, Color::FromHex(0x7BE495), TextAnchor::MiddleCenter);
    } else if (completeScreen && finished->previousBest) {
        Line("BestTime", p, "Best " + RideStats::FormatTime(finished->previousBest->time), 36, {0, y - 12},
             {400, 60}, kMuted, TextAnchor::MiddleCenter);
    }
}

void AddTileBestTimes(Transform* canvas, int theme, const std::vector<GameObject*>& tiles) {
    // Without a Canvas the followers have no scale to work with and keep their labels hidden.
    Canvas* c = canvas ? canvas->GetComponentInParent<Canvas>() : nullptr;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::string text = BestTimeLabel(theme, static_cast<int>(i) + 1);
        // A skipped tile still uses up its index, so the tiles after it keep their level numbers.
        if (text.empty() || !tiles[i]) continue;
        const std::string name = "BestTime" + std::to_string(i + 1);
        // The follower's rect is the moving anchor; the plate and text under it hide with the tile.
        RectTransform* anchor = UIFactory::CreateRect(name, canvas, {0.0f, 0.0f}, Vector2::zero, {300, 60});
        Image* plate = UIFactory::CreateImage("Plate", anchor->transform(), {0.5f, 0.5f}, Vector2::zero, {300, 60},
                                              Color(kPlate.r, kPlate.g, kPlate.b, 0.85f));
        plate->sprite = FlowSceneUI::RoundSprite({300, 60}, 30.0f);
        plate->raycastTarget = false;
        Text* t = UIFactory::CreateText("Text", anchor->transform(), text, 32, {0.5f, 0.5f}, Vector2::zero, {290, 54});
        t->bold = true;
        t->color = kValue;
        t->raycastTarget = false;
        auto* follow = anchor->gameObject()->AddComponent<TileLabelFollower>();
        follow->tile = tiles[i];
        follow->label = anchor;
        follow->canvas = c;
    }
}

// The empty string stands for no completed ride; AddTileBestTimes relies on it to leave the tile
// without a label.
std::string BestTimeLabel(int theme, int level) {
    const auto best = RideStats::Best(theme, level);
    return best ? "Best " + RideStats::FormatTime(best->time) : std::string();
}

}  // namespace RideStatsUI

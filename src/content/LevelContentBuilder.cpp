/*
 * Turns a parsed LevelContent into a tree of objects under one root, and offers each level file as
 * a prefab whose factory loads and builds it on demand. A build first checks that the named
 * prefabs exist, so a refusal leaves no half-made level behind. Pieces come next and fill a table
 * of routes by name, which the branch links and the switch then read. Triggers, stations and the
 * AI cart take their poses from the content's own layout, not from built objects. The ground comes
 * last, since it shifts props that are already placed. Trigger extensions and the rail material
 * are held per engine and outlive a single build.
 */
#include "content/LevelContentBuilder.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "content/LevelContentSwitchRoute.h"
#include "content/GroundTiles.h"
#include "content/LevelGround.h"
#include "content/models/ProceduralModels.h"
#include "level/CartPhysicChanger.h"
#include "level/LevelManager.h"
#include "platform/core/Core.h"
#include "platform/core/JsonInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/TrackSourceMeshes.h"
#include "track/TrackSwitcher.h"

namespace tt = TarWhistle::Track;

namespace {

// The extensions the game's parts set, per engine like the parts. The coupling-strength volume is part of
// the content format itself, so it needs no one to register it.
struct TriggerExtensions {
    std::map<std::string, LevelContentBuilder::TriggerExtension> byName = {
        {"cartPhysicChanger", [](GameObject& volume, const nlohmann::json& params) {
             auto* changer = volume.AddComponent<CartPhysicChanger>();
             // A missing key, or a value BoundedInt does not accept, leaves the component's own
             // default in place; nothing is logged here.
             if (auto bt = params.find("breakTorque"); bt != params.end())
                 if (auto v = JsonInput::BoundedInt(*bt)) changer->breakTorque = *v;
         }}};
};

// Hands out the engine's live map, so a change made through SetTriggerExtension is seen by the
// next trigger that gets built.
std::map<std::string, LevelContentBuilder::TriggerExtension>& Extensions() {
    return EngineLocal<TriggerExtensions>().byName;
}

// One rail look per engine, shared by every rail it builds.
struct RailLook {
    // The initializer is a lambda called on the spot, so the material is made once, with its
    // RailLook. Every piece's renderer points at that one object: changing its colour through one
    // piece recolours all rails of the engine.
    std::shared_ptr<Material> material = [] {
        auto mat = std::make_shared<Material>();
        mat->name = "TrackSteel";
        mat->color = Color(0.86f, 0.22f, 0.16f, 1.0f);
        mat->smoothness = 0.6f;
        return mat;
    }();
};

std::shared_ptr<Material> RailMaterial() { return EngineLocal<RailLook>().material; }

// Makes a new material on every call, which lets callers adjust the result (the supports' colour,
// the lamps' unlit flag) without touching another object's look.
std::shared_ptr<Material> VertexColoured(const std::string& name, float smoothness) {
    auto mat = std::make_shared<Material>();
    mat->name = name;
    mat->vertexColors = true;
    mat->smoothness = smoothness;
    return mat;
}

GameObject* Group(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent);
}

void PlaceAt(GameObject& go, const tt::SimpleTransform& pose) {
    pose.ApplyTo(go);
}

tt::Track* BuildPiece(const LevelPieceData& p, const tt::SimpleTransform& start, Transform* parent,
                      const std::shared_ptr<Mesh>& rail, const std::shared_ptr<Mesh>& tie) {
    GameObject* go = GameObject::Create(p.name, parent);
    PlaceAt(*go, start);
    auto* t = go->AddComponent<tt::Track>();
    t->endTransform = p.end;
    t->curveType = p.curveType;
    t->curveStartStrength = p.startStrength;
    t->curveEndStrength = p.endStrength;
    t->outOfTrack = p.outOfTrack;
    // Each piece gets its own copies, because a lift changes its acceleration below; sharing them
    // would alter other pieces, and the content itself is const.
    t->acceleration = std::make_shared<tt::SpeedAndForce>(p.acceleration);
    t->brakes = std::make_shared<tt::SpeedAndForce>(p.brakes);
    t->railMesh = rail;
    t->tieMesh = tie;
    t->tieInterval = p.tieInterval;
    auto* look = go->AddComponent<MeshRenderer>();
    look->material = RailMaterial();
    look->isStatic = true;
    if (p.kind == LevelPieceData::Kind::Lift) {
        // A chain lift pulls forward only and hard enough to climb whatever the throttle asks.
        t->acceleration->direction = tt::ActDirection::Forward;
        // Raises a weak force but never lowers a strong one: 50 in the file becomes 200, while 350
        // stays 350.
        t->acceleration->maxForce = std::max(t->acceleration->maxForce, 200.0f);
    } else if (p.kind == LevelPieceData::Kind::Station) {
        auto* st = go->AddComponent<tt::Station>();
        st->waitTime = p.waitTime;
    }
    return t;
}

// Sets both directions of a joint and overwrites what either side held there. A branch's start
// does not use this, because the main piece it leaves may already lead on along the main route.
void Link(tt::Track* a, tt::Track* b) {
    a->SetNextTrack(b);
    b->SetPrevTrack(a);
}

GameObject* MakeTrigger(const std::string& name, const std::string& tag, const tt::SimpleTransform& pose,
                        const Vector3& size, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    // With an empty tag the object keeps the one it was created with.
    if (!tag.empty()) go->tag = tag;
    PlaceAt(*go, pose);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // The box is raised by half its height so that it stands on the pose instead of being centred
    // on it: a height of 5 puts the centre at 2.5 and the box from 0 to 5 above the rail point.
    box->SetCenter(Vector3(0.0f, size.y * 0.5f, 0.0f));
    return go;
}

}  // namespace

// Keeps two registries in step: the names that load without a warning and the functions run at
// build time. An empty function withdraws the name from both. Whether there is a function is read
// before fn is moved into the map.
void LevelContentBuilder::SetTriggerExtension(const std::string& triggerName, TriggerExtension fn) {
    SetExtraLevelTriggerName(triggerName, static_cast<bool>(fn));
    if (fn)
        Extensions()[triggerName] = std::move(fn);
    else
        Extensions().erase(triggerName);
}

bool LevelContentBuilder::HasTriggerExtension(const std::string& triggerName) {
    return Extensions().count(triggerName) > 0;
}

// Writes the shared RenderSettings, so the last content applied wins. Build does not call this;
// the caller does when the look should change. The sun, snow and terrain fields are not used here.
void LevelContentBuilder::ApplyScenery(const LevelSceneryData& s) {
    RenderSettings::skyTop = s.skyTop;
    RenderSettings::skyHorizon = s.skyHorizon;
    RenderSettings::skyBottom = s.skyBottom;
    RenderSettings::ambientLight = s.ambient;
    RenderSettings::fog = s.fog;
    RenderSettings::fogColor = s.fogColor;
    RenderSettings::fogStartDistance = s.fogStart;
    RenderSettings::fogEndDistance = s.fogEnd;
}

// Expects content whose indices and places resolve, as the steps below use them without testing:
// at least one main piece, each branch's from within the main route, and a pose for every place. A
// missing prefab is logged and gives none before the root is created.
GameObject* LevelContentBuilder::Build(const LevelContent& c) {
    // Things only the build can check: every prop's prefab must exist.
    for (size_t i = 0; i < c.props.size(); ++i)
        if (!Resources::HasPrefab(c.props[i].prefab)) {
            Log::Error("Level content " + c.name + ": props[" + std::to_string(i) +
                       "].prefab: no prefab named \"" + c.props[i].prefab + "\".");
            return nullptr;
        }
    if (c.aiCart && !Resources::HasPrefab(c.aiCart->prefab)) {
        Log::Error("Level content " + c.name + ": aiCart.prefab: no prefab named \"" + c.aiCart->prefab +
                   "\".");
        return nullptr;
    }
    // Registers the rail and tie meshes only when they are absent, so a build also works if
    // RegisterLevelPrefabs has not run.
    if (!Resources::Has<Mesh>(tt::TrackSourceMeshes::railProfileName)) tt::RegisterTrackMeshes();
    auto rail = Resources::Load<Mesh>(tt::TrackSourceMeshes::railProfileName);
    auto tie = Resources::Load<Mesh>(tt::TrackSourceMeshes::tieName);

    // Stays open until the function returns, so components are filled in and linked before their
    // Awake runs.
    BuildScope scope;
    GameObject* root = GameObject::Create(c.name);
    auto* manager = root->AddComponent<LevelManager>();
    Transform* rt = root->transform();

    // Pieces: the main chain, then each branch from the end of its main piece.
    std::map<std::string, std::vector<tt::Track*>> routes;
    GameObject* trackGroup = Group("Track", rt);
    auto buildRoute = [&](const LevelRouteData& r) {
        // starts[i] is the world pose where piece i begins, already chained through the pieces
        // before it, so each piece can be placed without asking the built one before it.
        auto starts = c.PieceStarts(r.name);
        auto& built = routes[r.name];
        for (size_t i = 0; i < r.pieces.size(); ++i) {
            built.push_back(BuildPiece(r.pieces[i], starts[i], trackGroup->transform(), rail, tie));
            if (i > 0) Link(built[i - 1], built[i]);
        }
    };
    buildRoute(c.main);
    for (auto& b : c.branches) buildRoute(b);
    // A reference into a std::map stays valid when other keys are added, so it can be kept while
    // routes are looked up by name below.
    const auto& mainPieces = routes["main"];
    manager->mainTrack = mainPieces.front();

    // A branch's first piece looks back at the main piece it leaves; that main piece goes on along the
    // main route when there is one, else onto the first branch (a switch below may choose otherwise).
    for (auto& b : c.branches) {
        tt::Track* from = mainPieces[b.from];
        tt::Track* first = routes[b.name].front();
        first->SetPrevTrack(from);
        // In a main route of five pieces, a branch from piece 4 becomes that piece's next track,
        // while one from piece 2 leaves the link to piece 3 alone. If two branches leave the last
        // piece, the one listed first gets the link.
        if (!from->NextTrack()) from->SetNextTrack(first);
    }

    if (c.trackSwitch) {
        const LevelSwitchData& sw = *c.trackSwitch;
        tt::Track* piece = mainPieces[sw.piece];
        auto* switcher = piece->gameObject()->AddComponent<tt::TrackSwitcher>();
        switcher->track = piece;
        switcher->switchSide = sw.side;
        // "main" stands for the piece after the one carrying the switch: on piece 3 it is
        // mainPieces[4], so a switch offering "main" must not sit on the last piece. The list
        // keeps the file's order, which decides the starting route.
        for (auto& alt : sw.alternatives)
            switcher->positions.emplace_back(alt == "main" ? mainPieces[sw.piece + 1] : routes[alt].front());
        // The first alternative is the route until the player switches.
        if (tt::Track* first = switcher->positions.front().get()) Link(piece, first);
        piece->gameObject()->AddComponent<LevelContentSwitchRoute>()->switcher = switcher;
        manager->switchTrack = switcher;
    }

    GameObject* triggerGroup = Group("Triggers", rt);
    for (auto& t : c.triggers) {
        // The pose includes the place's local offset and the rail's full rotation, so the box
        // tilts with the track.
        auto pose = c.PoseAt(t.at);
        GameObject* go = MakeTrigger(t.name, t.tag, *pose, t.size, triggerGroup->transform());
        auto ext = Extensions().find(t.name);
        // Runs once the volume has its pose and collider and before an inactive one is switched
        // off, so the extension always gets a finished, active object.
        if (ext != Extensions().end()) ext->second(*go, t.params);
        if (!t.active) go->SetActive(false);
    }

    GameObject* stationGroup = Group("Stations", rt);
    for (size_t i = 0; i < c.stations.size(); ++i) {
        const LevelStationData& s = c.stations[i];
        tt::SimpleTransform pose = *c.PoseAt(s.at);
        // Keeps only the heading, so a platform stands level beside a sloping or banked rail: a
        // rail turned 90 degrees and climbing 20 gives a platform turned 90 degrees and flat.
        tt::SimpleTransform upright(pose.position,
                                    Quaternion::Euler(0.0f, pose.rotation.eulerAngles().y, 0.0f));
        // Without a "Station" prefab an empty object takes its place, so the naming, parenting and
        // placing below need no special case.
        GameObject* platform =
            Resources::HasPrefab("Station") ? Resources::Instantiate("Station") : GameObject::Create();
        platform->name = "Station" + std::to_string(i + 1);
        platform->transform()->SetParent(stationGroup->transform(), false);
        PlaceAt(*platform, tt::SimpleTransform(upright * Vector3(s.side, 0.0f, 0.0f), upright.rotation));
        if (s.trigger) {
            // Uses the rail's own pose, not the upright one, so the box lies across the track on a
            // slope. It is made directly, without the extension lookup that the file's own
            // triggers go through.
            MakeTrigger("station1", "station1", pose, Vector3(6.0f, 5.0f, 1.0f), triggerGroup->transform());
            // The stop marker stands just past the stopping point and goes away when the train leaves.
            GameObject* stop =
                GameObject::Create("StopMarker" + std::to_string(i + 1), stationGroup->transform());
            stop->tag = "stop1";
            PlaceAt(*stop, tt::SimpleTransform(upright * Vector3(1.6f, 0.0f, 3.0f), upright.rotation));
            // The tag is what makes the marker; the red post is only its look, and is left out
            // when the mesh is not registered.
            if (Resources::Has<Mesh>("TrackTie")) {
                auto* r = stop->AddComponent<MeshRenderer>();
                stop->AddComponent<MeshFilter>()->mesh = Resources::Load<Mesh>("TrackTie");
                r->material = std::make_shared<Material>();
                r->material->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
                stop->transform()->localScale = Vector3(0.6f, 12.0f, 1.0f);
            }
        }
    }

    GameObject* propGroup = Group("Props", rt);
    for (auto& p : c.props) {
        GameObject* go = Resources::Instantiate(p.prefab);
        // A prefab that exists can still give no object, as a level prefab does when its file
        // fails to load; that prop is skipped and the rest of the level goes on.
        if (!go) continue;
        go->transform()->SetParent(propGroup->transform(), false);
        if (!p.name.empty()) go->name = p.name;
        if (!p.tag.empty()) go->tag = p.tag;
        go->transform()->localPosition = p.position;
        go->transform()->localRotation = Quaternion::Euler(p.euler);
        go->transform()->localScale = p.scale;
        if (!p.active) go->SetActive(false);
    }

    if (c.aiCart) {
        const LevelAiCartData& a = *c.aiCart;
        GameObject* ai = GameObject::Create("AiCart", rt);
        PlaceAt(*ai, *c.PoseAt(a.at));
        auto* rb = ai->AddComponent<Rigidbody>();
        // Kinematic and without gravity, the cart stays where it is put until code moves it, while
        // its collider still takes part in contacts.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        auto* box = ai->AddComponent<BoxCollider>();
        box->SetSize(a.size);
        box->SetCenter(Vector3(0.0f, a.size.y * 0.5f, 0.0f));
        if (GameObject* model = Resources::Instantiate(a.prefab))
            model->transform()->SetParent(ai->transform(), false);
        if (!a.active) ai->SetActive(false);
        // The manager gets the cart even when it is hidden, so it can be shown later.
        manager->aiCart = ai;
    }

    if (c.scenery.terrain) {
        // One height field is drawn and collided with, shaped from the ride so the rails run above it.
        const auto ride = LevelGround::SampleRide(c);
        // The ride samples and the ground come from the same content, so the supports and tunnels
        // built from them below fit the terrain.
        const LevelGround ground = LevelGround::Shape(c);
        auto mesh = ground.BuildMesh(GroundColours{});
        GameObject* terrain = GameObject::Create("Terrain", rt);
        terrain->AddComponent<MeshCollider>()->SetMesh(mesh);
        // The whole surface stays on the look for whoever reads it; it is drawn as tiles under it.
        GameObject* look = GameObject::Create("TerrainPatch", terrain->transform());
        look->AddComponent<MeshFilter>()->mesh = mesh;
        ShowGroundTiles(look->transform(), *mesh, ground.columns(), ground.rows(), VertexColoured("Terrain", 0.05f));

        GameObject* supports = GameObject::Create("Supports", rt);
        supports->AddComponent<MeshFilter>()->mesh = BuildTrackSupports(ride, ground);
        auto* supportLook = supports->AddComponent<MeshRenderer>();
        supportLook->material = VertexColoured("TrackSupports", 0.4f);
        supportLook->material->color = Color::FromHex(0xC9CDD2);

        const TunnelMeshes tunnels = BuildTunnels(ride, GroundColours{});
        if (tunnels.structure) {
            GameObject* tunnel = GameObject::Create("Tunnels", rt);
            tunnel->AddComponent<MeshFilter>()->mesh = tunnels.structure;
            tunnel->AddComponent<MeshRenderer>()->material = VertexColoured("Tunnel", 0.1f);
            GameObject* lamps = GameObject::Create("TunnelLamps", tunnel->transform());
            lamps->AddComponent<MeshFilter>()->mesh = tunnels.lamps;
            auto* glow = lamps->AddComponent<MeshRenderer>();
            glow->material = VertexColoured("TunnelLamp", 0.0f);
            // Unlit keeps the lamps at their own colour in a dark bore, and with shadows off the
            // lamp bodies do not darken what is around them.
            glow->material->unlit = true;
            glow->castShadows = false;
            MarkStatic(tunnel);
        }
        MarkStatic(terrain);
        MarkStatic(supports);

        // Props standing on the plain stand on the ground that is drawn there.
        for (Transform* prop : propGroup->transform()->children()) {
            Vector3 p = prop->localPosition;
            // Only props within 0.5 of the plain's height and inside the ground's area are moved.
            // One placed higher, say on a roof or in the air, keeps the height from the file.
            if (std::fabs(p.y - c.scenery.terrainY) > 0.5f || !ground.Inside(p.x, p.z)) continue;
            // Adds the ground's rise over the plain and so keeps the prop's own small offset: with
            // the plain at -2, a prop at -1.8 and ground at 1.3, it rises by 3.3 to 1.5, still 0.2
            // above the surface.
            p.y += ground.HeightAt(p.x, p.z) - c.scenery.terrainY;
            prop->localPosition = p;
        }
    }
    // Scenery and stations stand where they are built; those that move later are drawn alone then.
    MarkStatic(propGroup);
    MarkStatic(stationGroup);
    return root;
}

const SceneLevelContent* SceneLevelContent::Find(const std::string& name) {
    for (SceneLevelContent* held : FindObjectsOfType<SceneLevelContent>(true))
        if (held->name == name) return held;
    return nullptr;
}

GameObject* LevelContentBuilder::Instantiate(const std::string& name) {
    // A file this scene already read is not read again, nor its problems logged again.
    if (const SceneLevelContent* held = SceneLevelContent::Find(name))
        return held->content ? Build(*held->content) : nullptr;
    // The result is not kept: without a holder in the scene, every call reads and parses the file
    // again.
    auto content = LevelContent::Load(name);
    if (!content) return nullptr;
    return Build(*content);
}

// A missing levels folder sets ec and ends the loop at once, so nothing but the track meshes is
// registered. Files are only listed here; each is read when its prefab is instantiated, which is
// why the factory holds its own copy of the name.
void LevelContentBuilder::RegisterLevelPrefabs() {
    tt::RegisterTrackMeshes();
    std::error_code ec;
    const auto dir = Resources::Root() / "levels";
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        const std::string name = it->path().stem().string();
        Resources::RegisterPrefab(name, [name] { return LevelContentBuilder::Instantiate(name); });
    }
}

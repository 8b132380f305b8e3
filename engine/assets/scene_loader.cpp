/*
 * Turns scene and template JSON into game objects in two stages. Prepare reads the file and the
 * templates it instantiates, nested ones included, and checks structure, keys, component types,
 * field names and object counts without making an object. Build walks the same document again,
 * expands the instances and applies headers, components and overrides; it leans on those checks,
 * so a document has to pass prepare first. Each file expanded gets its own Scope, in which
 * references resolve once its objects exist. A build that throws destroys what it made and passes
 * the exception on.
 */
#include "engine/assets/scene_loader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace cv {

namespace {

using Keys = std::span<const std::string_view>;
constexpr std::string_view kSceneKeys[] = {"name", "objects", "settings"};
constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
// An instance has no "components" key: changes to the template's components go through
// "overrides", where the empty path names the instance's root.
constexpr std::string_view kInstanceKeys[] = {"template",  "name",     "tag",      "layer",
                                              "active",    "position", "rotation", "scale",
                                              "overrides", "children"};
// Here "components" is an object by type name that changes existing components, while
// "addComponents" is an array of new ones. Children cannot be added through an override.
constexpr std::string_view kOverrideKeys[] = {"name",   "tag",        "layer",
                                              "active", "position",   "rotation",
                                              "scale",  "components", "addComponents"};

std::string List(Keys keys) {
    std::string s;
    for (auto k : keys) {
        if (!s.empty()) s += ", ";
        s += k;
    }
    return s;
}

// Levenshtein distance with a single row: after pass i, row[j] is the cost of turning the first i
// letters of a into the first j of b. "nme" to "name" costs 1, one insertion.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since it is the diagonal neighbour of the next
            // column.
            size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
            diag = up;
        }
    }
    return row[b.size()];
}

// " (did you mean "X"?)" for a close enough candidate, else "".
std::string Suggest(std::string_view got, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    // One past the largest distance accepted, which is 2 or a third of the length. "positon" has 7
    // letters, so the limit is 2 and "position", at distance 1, is offered. On a tie the earlier
    // candidate stays.
    size_t bestD = std::max<size_t>(2, got.size() / 3) + 1;
    for (const auto& c : candidates) {
        size_t d = EditDistance(got, c);
        if (d < bestD) bestD = d, best = &c;
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

void CheckKeys(const Json& o, Keys allowed, const LoadContext& ctx, std::string_view what) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(allowed.begin(), allowed.end(), k) != allowed.end()) continue;
        std::vector<std::string> names(allowed.begin(), allowed.end());
        ctx.Child(k).Fail("unknown key \"" + k + "\" in " + std::string(what) + Suggest(k, names) +
                          "; expected one of: " + List(allowed));
    }
}

// The keys every object, instance and override may set on the object itself.
struct Header {
    // An empty optional means the key was absent and the object keeps what it has, which lets an
    // instance or override change just the values it lists.
    std::optional<std::string> name, tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;
};

// Runs in both stages: the checker calls it for its failures and drops the result, the builder
// calls it again for the values.
Header ReadHeader(const Json& o, const LoadContext& ctx) {
    Header h;
    auto text = [&](const char* key, std::optional<std::string>& out) {
        if (auto it = o.find(key); it != o.end()) {
            if (!it->is_string()) ctx.Child(key).Fail("a string", *it);
            out = it->get<std::string>();
        }
    };
    auto vec = [&](const char* key, std::optional<Vec3>& out) {
        if (auto it = o.find(key); it != o.end()) {
            Vec3 v;
            ReadField(*it, v, ctx.Child(key));
            out = v;
        }
    };
    text("name", h.name);
    text("tag", h.tag);
    if (auto it = o.find("layer"); it != o.end()) {
        // Compared as 64 bits before the narrowing below, so a huge number cannot wrap into the
        // range 0 to 31.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            ctx.Child("layer").Fail("a layer number from 0 to 31", *it);
        h.layer = it->get<int>();
    }
    if (auto it = o.find("active"); it != o.end()) {
        if (!it->is_boolean()) ctx.Child("active").Fail("true or false", *it);
        h.active = it->get<bool>();
    }
    vec("position", h.position);
    vec("rotation", h.rotation);  // Euler degrees
    vec("scale", h.scale);
    return h;
}

void ApplyHeader(GameObject* go, const Header& h) {
    if (h.name) go->name = *h.name;
    if (h.tag) go->tag = *h.tag;
    if (h.layer) go->layer = *h.layer;
    if (h.position) go->transform()->SetLocalPosition(*h.position);
    if (h.rotation) go->transform()->SetLocalEulerAngles(*h.rotation);
    if (h.scale) go->transform()->SetLocalScale(*h.scale);
    // Comes last, when the name, tag, layer and transform are already in place.
    if (h.active) go->SetActive(*h.active);
}

const ClassInfo* ClassByName(const std::string& n, const LoadContext& ctx) {
    // Refused ahead of the registry lookup, so the message can say where position, rotation and
    // scale belong.
    if (n == "Transform")
        ctx.Fail(
            "a Transform cannot be listed: every object has one; set position, rotation and "
            "scale on the object");
    const ClassInfo* info = ClassRegistry::Find(n);
    if (!info) {
        std::vector<std::string> names;
        // Classes that cannot be created are left out of the suggestions, since naming one would
        // fail just below.
        for (const ClassInfo* c : ClassRegistry::All())
            if (c->create) names.push_back(c->name);
        ctx.Fail("unknown component type \"" + n + "\"" + Suggest(n, names));
    }
    if (!info->create) ctx.Fail("component type \"" + n + "\" is abstract; name a concrete one");
    return info;
}

// Used by both stages, so an entry resolves to its class by the same rules when it is checked and
// when it is built.
const ClassInfo* ComponentClass(const Json& c, const LoadContext& ctx) {
    if (!c.is_object()) ctx.Fail("a component object {\"type\": ..., fields...}", c);
    auto t = c.find("type");
    if (t == c.end()) ctx.Fail("missing key \"type\" naming the component type");
    if (!t->is_string()) ctx.Child("type").Fail("a component type name", *t);
    return ClassByName(t->get<std::string>(), ctx.Child("type"));
}

// Walks from the class towards its bases, so a field of a derived class wins over one of the same
// name further up.
const FieldInfo* FindFieldDeep(const ClassInfo& info, std::string_view n) {
    for (const ClassInfo* c = &info; c; c = c->base)
        if (const FieldInfo* f = c->FindField(n)) return f;
    return nullptr;
}

// Field keys of a component entry ("type" skipped) or of an override block.
// "enabled" is the component's own flag, not a field.
void CheckFields(const Json& fields, const ClassInfo& info, const LoadContext& ctx, bool skipType) {
    if (!fields.is_object()) ctx.Fail("an object of " + info.name + " fields", fields);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& k = it.key();
        if (skipType && k == "type") continue;
        if (k == "enabled") {
            if (!it->is_boolean()) ctx.Child(k).Fail("true or false", *it);
            continue;
        }
        // Checks the name alone. The value is parsed by ReadFields during the build, so a value of
        // the wrong kind shows up there and not in prepare.
        if (!FindFieldDeep(info, k)) {
            std::vector<std::string> names;
            info.ForEachField([&](const FieldInfo& f) { names.push_back(f.name); });
            ctx.Child(k).Fail("unknown field \"" + k + "\" of " + info.name + Suggest(k, names));
        }
    }
}

// CheckFields must have accepted the same entry with the same class: the field lookup is used
// without a null test, and "enabled" is taken as a boolean.
void ReadFields(Component& comp, const ClassInfo& info, const Json& fields, const LoadContext& ctx,
                bool skipType) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& k = it.key();
        if (skipType && k == "type") continue;
        if (k == "enabled") {
            comp.SetEnabled(it->get<bool>());
            continue;
        }
        FindFieldDeep(info, k)->read(comp, *it, ctx.Child(k));
    }
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // Without a further slash the count is close to npos and substr cuts it to the rest of the
        // path. "A/B" gives two parts, "A/" gives "A" and an empty one, and an empty path gives
        // one empty part. The parts are views into the path passed in.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Looks at direct children and returns the first living one with the name, so among siblings of
// equal name the later ones cannot be reached by path.
GameObject* ChildNamed(GameObject* go, std::string_view name) {
    for (Transform* t : go->transform()->children())
        if (!t->gameObject()->IsDestroyed() && t->gameObject()->name == name)
            return t->gameObject();
    return nullptr;
}

// "A/B" below `go` (not naming `go` itself); null when absent.
GameObject* FindBelow(GameObject* go, std::string_view path) {
    for (std::string_view part : SplitPath(path)) {
        // An empty path or a doubled slash finds nothing, rather than being skipped over.
        if (part.empty()) return nullptr;
        go = ChildNamed(go, part);
        if (!go) return nullptr;
    }
    return go;
}

// "Top/B/C" where Top is one of the file's top-level objects (first match).
GameObject* FindFromTops(const std::vector<GameObject*>& tops, std::string_view path) {
    size_t slash = path.find('/');
    // Without a slash this is the whole path, and the top-level object itself is the answer.
    std::string_view first = path.substr(0, slash);
    for (GameObject* top : tops) {
        if (top->IsDestroyed() || top->name != first) continue;
        if (slash == std::string_view::npos) return top;
        // The search stays with the first top that has the name; a later top of the same name is
        // not tried when the child is missing here.
        return FindBelow(top, path.substr(slash + 1));
    }
    return nullptr;
}

// Accepts a resource path as well as a file path: "scenes/Menu" and "scenes/Menu.json" both give
// "Menu".
std::string StemOf(std::string_view resourcePath) {
    return std::filesystem::path(std::string(resourcePath)).stem().string();
}

// ---------------------------------------------------------------- prepare

class Checker {
  public:
    // The templates read along the way are stored in `out`, which must outlive the checker.
    Checker(PreparedFile& out) : out_(out) {}

    // Returns how many objects `o` becomes, its template instances expanded.
    size_t Object(const Json& o, const LoadContext& ctx, int depth = 1) {
        if (!o.is_object()) ctx.Fail("an object {\"name\": ..., ...}", o);
        // Counts levels within one file. A template's document starts again at 1, and the nesting
        // of templates has its own limit in Template.
        if (depth > kMaxChildDepth)
            ctx.Fail("objects nested deeper than " + std::to_string(kMaxChildDepth) +
                     " levels of children");
        size_t made = 1;
        if (auto t = o.find("template"); t != o.end()) {
            CheckKeys(o, kInstanceKeys, ctx, "a template instance");
            if (!t->is_string()) ctx.Child("template").Fail("a template resource path", *t);
            ReadHeader(o, ctx);
            // Replaces the 1 rather than adding to it, because the instance becomes the template's
            // root. A template of 3 objects with 2 plain children on the instance makes 3 + 1 + 1
            // = 5.
            made = Template(t->get<std::string>(), ctx.Child("template"));
            if (auto ov = o.find("overrides"); ov != o.end()) {
                LoadContext octx = ctx.Child("overrides");
                if (!ov->is_object()) octx.Fail("an object of overrides by child path", *ov);
                // The child paths are not looked up here, as no objects exist yet; the builder
                // reports a path that leads nowhere.
                for (auto it = ov->begin(); it != ov->end(); ++it)
                    Override(*it, octx.Child(it.key()));
            }
        } else {
            CheckKeys(o, kObjectKeys, ctx, "an object");
            // An instance may leave the name out and keep the template's, but a plain object has
            // no other source for it, and the builder reads it without a test.
            if (!o.contains("name")) ctx.Fail("missing key \"name\"");
            ReadHeader(o, ctx);
            if (auto cs = o.find("components"); cs != o.end())
                ComponentList(*cs, ctx.Child("components"));
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            LoadContext cctx = ctx.Child("children");
            if (!ch->is_array()) cctx.Fail("an array of objects", *ch);
            for (size_t i = 0; i < ch->size(); ++i)
                made = Add(made, Object((*ch)[i], cctx.Child(i), depth + 1), cctx.Child(i));
        }
        return made;
    }

    // Objects so far plus more, refused past the limit: templates inside
    // templates multiply.
    static size_t Add(size_t a, size_t b, const LoadContext& at) {
        // Both counts have already been held to the limit, so the sum cannot overflow.
        if (a + b > kMaxObjectsPerFile)
            at.Fail("expands to more than " + std::to_string(kMaxObjectsPerFile) +
                    " objects (templates inside templates multiply)");
        return a + b;
    }

    // The template's object count, its own instances expanded.
    size_t Template(const std::string& path, const LoadContext& at) {
        // The stack holds the templates being expanded right now, so meeting one of them again is
        // a cycle. With A and B on the stack and A asked for, the message reads "A -> B -> A".
        if (auto s = std::find(stack_.begin(), stack_.end(), path); s != stack_.end()) {
            std::string cycle;
            for (auto it = s; it != stack_.end(); ++it) cycle += *it + " -> ";
            at.Fail("template cycle: " + cycle + path + "; a template cannot contain itself");
        }
        // A template used many times is read and checked once, yet its full count is returned for
        // each use, so the object limit sees the expanded size.
        if (auto c = counts_.find(path); c != counts_.end()) return c->second;
        if (int(stack_.size()) >= kMaxTemplateNesting)
            at.Fail("templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
        std::filesystem::path file = Resources::FileUnder(out_.root, path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            at.Fail("no template " + path + " (no file " + file.string() + ")");
        auto tf = std::make_shared<TemplateFile>();
        tf->file = file.string();
        tf->doc = Resources::ReadJsonFile(file);
        // Pushed before its document is walked, so instances inside it are tested against it. A
        // throw skips the pop, which is fine because a failed check ends the whole prepare and
        // drops the checker.
        stack_.push_back(path);
        // A fresh context, so failures name the template's file and not the file that uses it.
        size_t made = Object(tf->doc, LoadContext(tf->file));
        stack_.pop_back();
        // Kept after its document has passed the check; the builder later finds it here by the
        // same path.
        out_.templates.emplace(path, std::move(tf));
        counts_.emplace(path, made);
        return made;
    }

    // Checks a template file's own document; it may not instantiate itself.
    void TemplateRoot(const std::string& path, const Json& doc, const LoadContext& ctx) {
        stack_.push_back(path);
        Object(doc, ctx);
        stack_.pop_back();
    }

  private:
    void ComponentList(const Json& cs, const LoadContext& ctx) {
        if (!cs.is_array()) ctx.Fail("an array of components", cs);
        for (size_t i = 0; i < cs.size(); ++i) {
            LoadContext c = ctx.Child(i);
            // The entry's "type" key is skipped as it names the class; a field of that name could
            // not be set from a component list.
            CheckFields(cs[i], *ComponentClass(cs[i], c), c, true);
        }
    }

    void Override(const Json& ov, const LoadContext& ctx) {
        if (!ov.is_object()) ctx.Fail("an object of overrides", ov);
        CheckKeys(ov, kOverrideKeys, ctx, "an override");
        ReadHeader(ov, ctx);
        if (auto cs = ov.find("components"); cs != ov.end()) {
            LoadContext cctx = ctx.Child("components");
            if (!cs->is_object()) cctx.Fail("an object of fields by component type", *cs);
            for (auto it = cs->begin(); it != cs->end(); ++it) {
                LoadContext t = cctx.Child(it.key());
                // Here the type is the key of the block, so a "type" inside it is treated like
                // other field names. Whether the target has such a component is found out in the
                // build.
                CheckFields(*it, *ClassByName(it.key(), t), t, false);
            }
        }
        if (auto add = ov.find("addComponents"); add != ov.end())
            ComponentList(*add, ctx.Child("addComponents"));
    }

    PreparedFile& out_;
    // Paths of the templates being expanded, outermost first.
    std::vector<std::string> stack_;
    // Expanded object count by path, for templates fully checked.
    std::map<std::string, size_t, std::less<>> counts_;
};

void CheckScene(PreparedFile& p, const SceneLoader::Progress& progress) {
    LoadContext ctx(p.file);
    const Json& doc = p.doc;
    if (!doc.is_object()) ctx.Fail("a scene object {\"name\": ..., \"objects\": [...]}", doc);
    CheckKeys(doc, kSceneKeys, ctx, "a scene");
    if (auto n = doc.find("name"); n != doc.end()) {
        if (!n->is_string()) ctx.Child("name").Fail("a string", *n);
        std::string stem = StemOf(p.resourcePath);
        // A document handed over in memory has no resource path, so its name is free; one read
        // from disk must carry the name of its file.
        if (!p.resourcePath.empty() && n->get<std::string>() != stem)
            ctx.Child("name").Fail("the file's own name \"" + stem + "\"", *n);
    }
    if (auto s = doc.find("settings"); s != doc.end() && !s->is_object())
        ctx.Child("settings").Fail("an object of scene settings", *s);
    auto objs = doc.find("objects");
    if (objs == doc.end()) ctx.Fail("missing key \"objects\"");
    LoadContext octx = ctx.Child("objects");
    if (!objs->is_array()) octx.Fail("an array of objects", *objs);
    Checker check(p);
    size_t made = 0;
    for (size_t i = 0; i < objs->size(); ++i) {
        // The limit covers the sum over the top-level objects, not just one of them.
        made = Checker::Add(made, check.Object((*objs)[i], octx.Child(i)), octx.Child(i));
        // Counts top-level objects, whatever their size: with four of them the calls are 0.25,
        // 0.5, 0.75 and 1.
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(objs->size()));
    }
    // The loop made no call, so the end is reported here.
    if (progress && objs->empty()) progress(1.0f);
}

// ---------------------------------------------------------------- build

// One file's name space: references resolve against its top-level objects.
// Not movable: the resolver points at it.
struct Scope {
    Scope() {
        // The list is read when a reference is resolved, not when this is set up, so a fix-up run
        // after the build sees the complete file.
        shared.resolve = [this](const std::string& path, const LoadContext&) {
            return FindFromTops(tops, path);
        };
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void RunDeferred() {
        // A fix-up may load a template, which runs its own scope; ours can grow meanwhile.
        for (size_t i = 0; i < shared.deferred.size(); ++i) {
            // Moved out before the call, because a fix-up that adds another can reallocate the
            // vector and would pull the running function from under itself. The loop rereads the
            // size for the same reason, so late additions run too.
            LoadContext::Deferred d = std::move(shared.deferred[i]);
            d();
        }
        shared.deferred.clear();
    }

    // Contexts hold a pointer to this, so the scope must outlive them.
    LoadContext::Shared shared;
    // Top-level objects in file order; for a template file this is its one root.
    std::vector<GameObject*> tops;
};

class Builder {
  public:
    // Keeps a reference to the prepared file, which must stay alive for the whole build. The world
    // is the one current at this moment.
    Builder(const PreparedFile& p, bool asTemplate)
        : p_(p), as_template_(asTemplate), world_(World::current()) {}

    // Called once, with the first parentless object, before its header and components are read.
    // That lets the owner register a root its own fields may refer to.
    std::function<void(GameObject*)> onRoot;

    // Builds `o` under `parent`. `top` marks a top-level object of `scope`'s file.
    GameObject* Object(const Json& o, const LoadContext& ctx, Transform* parent, Scope& scope,
                       bool top) {
        GameObject* go;
        if (auto t = o.find("template"); t != o.end()) {
            const std::string& path = t->get_ref<const std::string&>();
            const TemplateFile& tf = Template(path);
            {
                Scope inner;
                LoadContext tctx(tf.file);
                tctx.SetShared(&inner.shared);
                // The template's document is built in the place of the instance, so it takes the
                // instance's parent, and it is the top-level object of its own scope.
                go = Object(tf.doc, tctx, parent, inner, true);
                // The template's own references point inside this copy; resolve
                // them before overrides can rename anything.
                inner.RunDeferred();
            }
            // The outer file sees just the root as a top. Names are compared at lookup, so
            // references find it under the name the instance header gives it below.
            if (top) scope.tops.push_back(go);
            // Laid over the template's own values before the overrides run, so an override with
            // the empty path has the last word on the root.
            ApplyHeader(go, ReadHeader(o, ctx));
            if (auto ov = o.find("overrides"); ov != o.end())
                Overrides(go, *ov, ctx.Child("overrides"), path);
        } else {
            Header h = ReadHeader(o, ctx);
            // The name is there because the checker insists on it for plain objects.
            go = as_template_ ? world_.CreateTemplate(*h.name, parent)
                              : world_.CreateDormant(*h.name, parent);
            // Objects with a parent are not recorded; Cleanup counts on them going with their
            // root.
            if (!parent) Created(go);
            if (top) scope.tops.push_back(go);
            ApplyHeader(go, h);
            if (auto cs = o.find("components"); cs != o.end())
                for (size_t i = 0; i < cs->size(); ++i)
                    AddComponentEntry(go, (*cs)[i], ctx.Child("components").Child(i));
        }
        // Runs after the overrides, so an override path cannot reach children the instance adds.
        // They belong to this file's scope, but are not tops and are found through the path from
        // their top.
        if (auto ch = o.find("children"); ch != o.end())
            for (size_t i = 0; i < ch->size(); ++i)
                Object((*ch)[i], ctx.Child("children").Child(i), go->transform(), scope, false);
        return go;
    }

    // Undoes a failed build.
    void Cleanup() {
        // Newest first, and an object that is already gone is passed over.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (!it->IsNull()) world_.DestroyImmediate(it->get());
        created_.clear();
    }

  private:
    void Created(GameObject* go) {
        created_.push_back(go);
        // A size of 1 marks the first object, so later parentless ones do not call it again.
        if (onRoot && created_.size() == 1) onRoot(go);
    }

    const TemplateFile& Template(const std::string& path) const {
        // Prepare read every template this file instantiates.
        return *p_.templates.at(path);
    }

    void AddComponentEntry(GameObject* go, const Json& c, const LoadContext& ctx) {
        const ClassInfo* info = ComponentClass(c, ctx);
        // The component is attached before its fields are read, so the reads work on one that
        // already has its object. ClassByName has refused classes without a create function.
        Component* comp = go->AddComponent(info->create());
        ReadFields(*comp, *info, c, ctx, true);
    }

    void Overrides(GameObject* root, const Json& ovs, const LoadContext& ctx,
                   const std::string& templatePath) {
        // Targets are found on the template as built, before any override renames.
        std::vector<std::pair<GameObject*, Json::const_iterator>> targets;
        for (auto it = ovs.begin(); it != ovs.end(); ++it) {
            // The empty key is handled here because FindBelow finds nothing for an empty path.
            // "Arm/Hand" means the child Hand of the root's child Arm.
            GameObject* t = it.key().empty() ? root : FindBelow(root, it.key());
            if (!t)
                ctx.Child(it.key()).Fail("nothing is at \"" + it.key() + "\" inside template " +
                                         templatePath);
            targets.push_back({t, it});
        }
        for (auto& [t, it] : targets) {
            LoadContext octx = ctx.Child(it.key());
            const Json& ov = *it;
            ApplyHeader(t, ReadHeader(ov, octx));
            if (auto cs = ov.find("components"); cs != ov.end()) {
                for (auto c = cs->begin(); c != cs->end(); ++c) {
                    LoadContext cctx = octx.Child("components").Child(c.key());
                    const ClassInfo* info = ClassByName(c.key(), cctx);
                    Component* comp = nullptr;
                    // A component of a derived class matches too, and the first living match in
                    // component order is the one changed; a second of the same type cannot be
                    // addressed.
                    for (const auto& existing : t->components())
                        if (!existing->IsDestroyed() && existing->GetClass().IsA(*info)) {
                            comp = existing.get();
                            break;
                        }
                    if (!comp)
                        cctx.Fail("\"" + it.key() + "\" has no " + c.key() +
                                  " component to override");
                    // Fields are looked up on the class named in the data, so a derived component
                    // matched by its base name takes the base's fields, as the check assumed.
                    ReadFields(*comp, *info, *c, cctx, false);
                }
            }
            // Added after the loop above, so an override block does not change components it adds
            // itself.
            if (auto add = ov.find("addComponents"); add != ov.end())
                for (size_t i = 0; i < add->size(); ++i)
                    AddComponentEntry(t, (*add)[i], octx.Child("addComponents").Child(i));
        }
    }

    const PreparedFile& p_;
    bool as_template_;
    World& world_;
    // Weak in effect: an entry may read null by the time Cleanup runs, which is why it tests for
    // that.
    std::vector<Ref<GameObject>> created_;  // parentless objects, in creation order
};

// A file read by resource path, not yet checked.
PreparedFile ReadPrepared(const std::filesystem::path& root, std::string_view resourcePath) {
    PreparedFile p;
    p.root = root;
    p.resourcePath = std::string(resourcePath);
    std::filesystem::path file = Resources::FileUnder(root, resourcePath);
    p.file = file.string();
    p.doc = Resources::ReadJsonFile(file);
    return p;
}

}  // namespace

// Takes the root as an argument instead of asking Resources, whose root belongs to the main
// thread.
PreparedFile SceneLoader::PrepareScene(const std::filesystem::path& root,
                                       std::string_view scenePath, const Progress& progress) {
    PreparedFile p = ReadPrepared(root, scenePath);
    CheckScene(p, progress);
    return p;
}

// For a document already in memory. `file` is used in messages and, if the scene has no name, its
// stem becomes the name in BuildScene.
PreparedFile SceneLoader::PrepareScene(const std::filesystem::path& root, Json doc,
                                       std::string file) {
    PreparedFile p;
    p.root = root;
    p.file = std::move(file);
    p.doc = std::move(doc);
    CheckScene(p, {});
    return p;
}

PreparedFile SceneLoader::PrepareTemplate(const std::filesystem::path& root,
                                          std::string_view templatePath) {
    PreparedFile p = ReadPrepared(root, templatePath);
    // Goes through TemplateRoot so that the template's own path is on the stack and an instance of
    // itself counts as a cycle.
    Checker(p).TemplateRoot(p.resourcePath, p.doc, LoadContext(p.file));
    return p;
}

PreparedFile SceneLoader::PrepareTemplate(const std::filesystem::path& root, Json doc,
                                          std::string file) {
    PreparedFile p;
    p.root = root;
    p.file = std::move(file);
    p.doc = std::move(doc);
    // There is no resource path to put on the stack, so the document is checked directly.
    Checker(p).Object(p.doc, LoadContext(p.file));
    return p;
}

BuiltScene SceneLoader::BuildScene(const PreparedFile& prepared, bool wake) {
    BuiltScene out;
    const Json& doc = prepared.doc;
    // Falls back to the stem of the resource path, or of the file when there is none:
    // "scenes/Menu" gives "Menu".
    out.name = doc.contains("name")
                   ? doc["name"].get<std::string>()
                   : StemOf(prepared.resourcePath.empty() ? prepared.file : prepared.resourcePath);
    // Copied out as raw JSON for the caller; nothing is applied here.
    if (auto s = doc.find("settings"); s != doc.end()) out.settings = *s;

    Builder b(prepared, false);
    Scope scope;
    LoadContext ctx(prepared.file);
    ctx.SetShared(&scope.shared);
    try {
        // The key must exist, as indexing a const document does not add it; CheckScene has made
        // sure of that.
        const Json& objs = doc["objects"];
        LoadContext octx = ctx.Child("objects");
        for (size_t i = 0; i < objs.size(); ++i)
            b.Object(objs[i], octx.Child(i), nullptr, scope, true);
        // Waits until the last top-level object is built, so the first object may refer to the
        // last one.
        scope.RunDeferred();
    } catch (...) {
        b.Cleanup();
        throw;
    }
    out.roots = scope.tops;
    // Waking starts after the references are resolved, so no object wakes in a half-built scene.
    // Waking one root may destroy another, hence the test. With `wake` false the roots are
    // returned dormant.
    if (wake)
        for (GameObject* r : out.roots)
            if (!r->IsDestroyed()) World::current().Wake(r);
    return out;
}

// Like BuildScene for a single root, but the objects are made as templates and none is woken here.
GameObject* SceneLoader::BuildTemplate(const PreparedFile& prepared,
                                       const std::function<void(GameObject*)>& onRoot) {
    Builder b(prepared, true);
    b.onRoot = onRoot;
    Scope scope;
    LoadContext ctx(prepared.file);
    ctx.SetShared(&scope.shared);
    try {
        GameObject* root = b.Object(prepared.doc, ctx, nullptr, scope, true);
        // By now onRoot has run, so a fix-up that loads another template can lead back to this one
        // and find its root.
        scope.RunDeferred();
        return root;
    } catch (...) {
        b.Cleanup();
        throw;
    }
}

BuiltScene SceneLoader::LoadScene(std::string_view scenePath, bool wake) {
    // Runs both stages in one call. The prepared file is a temporary that lives until BuildScene
    // returns, which is as long as the builder needs it.
    return BuildScene(PrepareScene(Resources::root(), scenePath), wake);
}

}  // namespace cv

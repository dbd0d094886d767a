// Parsing and tessellating vector sprite files.
#include "platform/render/VectorSprite.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/engine/JsonText.h"
#include "platform/render/Tessellator.h"

namespace engine {

namespace {

// Reads a JSON sprite description and turns its shapes into one triangle mesh. LoadFile parses the
// text and hands it to Parse, which reads the top-level keys and calls ReadShape for each shape,
// where a ShapeReader checks and converts the values. Closed shapes become a contour that is
// filled, outlined or both; polylines and arcs become strokes. Problems gather in a shared
// LoadContext, and Parse returns a sprite only if there are none. The size must be read before the
// shapes, because it sets how finely curves are cut.
constexpr float DEFAULT_OUTLINE_WIDTH = 0.04f;

// Typed access to the values of one shape. Each reader reports its own problem to the context and
// returns false, so calls can be chained with && and stop at the first bad value. An absent
// optional value returns true and leaves `out` at the caller's default. Only references are held,
// so the JSON and the context must outlive the reader.
class ShapeReader {
public:
    ShapeReader(const Json& j, LoadContext& ctx) : _j(j), _ctx(ctx) {}

    // Turns a misspelt key into an error that lists the accepted ones; otherwise it would be
    // ignored without a word.
    bool Keys(std::initializer_list<const char*> allowed) {
        for (auto it = _j.begin(); it != _j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) {
                std::string list;
                for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
                _ctx.Fail("unknown key '" + it.key() + "' (known: " + list + ")");
                return false;
            }
        }
        return true;
    }
    bool Number(const char* key, float& out, bool required, bool positive = false) {
        if (!_j.contains(key)) {
            if (required) _ctx.Fail(std::string("'") + key + "' is required");
            return !required;
        }
        if (!_j[key].is_number()) {
            _ctx.Fail(std::string("'") + key + "' must be a number, got " + JsonExcerpt(_j[key]));
            return false;
        }
        out = _j[key].get<float>();
        // With `positive`, 0 is refused too. `out` has already been overwritten by then, so
        // callers must heed the result.
        if (positive && out <= 0) {
            _ctx.Fail(std::string("'") + key + "' must be greater than 0");
            return false;
        }
        return true;
    }
    bool Vec(const char* key, Vector2& out, bool required) {
        if (!_j.contains(key)) {
            if (required) _ctx.Fail(std::string("'") + key + "' is required");
            return !required;
        }
        // The field name is set just for the codec's messages and cleared again, so a later
        // failure in this shape is not put down to this key.
        _ctx.field = key;
        const bool ok = FieldCodec<Vector2>::Read(_j[key], out, _ctx);
        _ctx.field.clear();
        return ok;
    }
    bool Colour(const char* key, Color& out, bool& present) {
        present = _j.contains(key);
        if (!present) return true;
        _ctx.field = key;
        const bool ok = FieldCodec<Color>::Read(_j[key], out, _ctx);
        _ctx.field.clear();
        return ok;
    }
    bool Flag(const char* key, bool& out) {
        if (!_j.contains(key)) return true;
        if (!_j[key].is_boolean()) {
            _ctx.Fail(std::string("'") + key + "' must be true or false");
            return false;
        }
        out = _j[key].get<bool>();
        return true;
    }
    bool Points(std::vector<Vector2>& out, size_t minimum) {
        if (!_j.contains("points") || !_j["points"].is_array()) {
            _ctx.Fail("'points' must be a list of [x, y]");
            return false;
        }
        for (const Json& p : _j["points"]) {
            Vector2 v;
            if (!FieldCodec<Vector2>::Read(p, v, _ctx)) return false;
            out.push_back(v);
        }
        if (out.size() < minimum) {
            _ctx.Fail("'points' needs at least " + std::to_string(minimum) + " points");
            return false;
        }
        return true;
    }

private:
    const Json& _j;
    LoadContext& _ctx;
};

// Recolours the vertices from `firstVertex` on by their height between the lowest and the highest
// of them. With y running from 0 to 2, a vertex at 0.5 gets t = 0.25 and so lies a quarter of the
// way from `bottom` to `top`.
void ApplyGradient(Mesh& mesh, size_t firstVertex, Color top, Color bottom) {
    float y0 = 0, y1 = 0;
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        const float y = mesh.vertices[i].position.y;
        if (i == firstVertex || y < y0) y0 = y;
        if (i == firstVertex || y > y1) y1 = y;
    }
    const float span = y1 - y0;
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        MeshVertex& v = mesh.vertices[i];
        // Without any height there is nothing to divide by, and the vertices take the top colour.
        const float t = span > 0 ? (v.position.y - y0) / span : 1.0f;
        const float alpha = v.color.a;
        v.color = Color::Lerp(bottom, top, t);
        // Vertices that were fully transparent stay so, which keeps a faded edge faded; the others
        // take the alpha of the blend.
        v.color.a = alpha > 0 ? v.color.a : 0.0f;
    }
}

// Adds one shape to the mesh. Nothing is added until its values have passed their checks, so a
// rejected shape leaves the mesh as it was.
bool ReadShape(const Json& s, LoadContext& ctx, float chord, Mesh& mesh) {
    if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) {
        ctx.Fail("a shape is an object with a \"type\" (circle, ellipse, rect, polygon, polyline, arc)");
        return false;
    }
    const std::string type = s["type"].get<std::string>();
    ShapeReader r(s, ctx);
    // "color" is optional for polylines and arcs, so the stroke starts with a colour of its own;
    // fill and outline count only when they are given.
    Color fill, gradient, outline, stroke = Color::Hex(0x2B2B33);
    bool hasFill = false, hasGradient = false, hasOutline = false, hasStroke = false, tint = true,
         closed = false;
    float outlineWidth = DEFAULT_OUTLINE_WIDTH, rotation = 0;
    std::vector<Vector2> contour;

    if (type == "circle" || type == "ellipse" || type == "rect" || type == "polygon") {
        bool ok = true;
        if (type == "circle") {
            ok = r.Keys({"type", "center", "radius", "fill", "gradient", "outline", "outlineWidth", "tint"});
            Vector2 c;
            float radius = 0;
            ok = ok && r.Vec("center", c, false) && r.Number("radius", radius, true, true);
            if (ok) Tessellator::Ellipse(contour, c, {radius, radius}, 0, chord);
        } else if (type == "ellipse") {
            ok = r.Keys({"type", "center", "radii", "rotation", "fill", "gradient", "outline", "outlineWidth",
                         "tint"});
            Vector2 c, radii;
            ok = ok && r.Vec("center", c, false) && r.Vec("radii", radii, true) &&
                 r.Number("rotation", rotation, false);
            if (ok && (radii.x <= 0 || radii.y <= 0)) {
                ctx.Fail("'radii' must both be greater than 0");
                ok = false;
            }
            if (ok) Tessellator::Ellipse(contour, c, radii, rotation, chord);
        } else if (type == "rect") {
            ok = r.Keys({"type", "center", "size", "radius", "rotation", "fill", "gradient", "outline",
                         "outlineWidth", "tint"});
            Vector2 c, size;
            float radius = 0;
            ok = ok && r.Vec("center", c, false) && r.Vec("size", size, true) &&
                 r.Number("radius", radius, false) && r.Number("rotation", rotation, false);
            if (ok && (size.x <= 0 || size.y <= 0)) {
                ctx.Fail("'size' must be greater than 0 both ways");
                ok = false;
            }
            if (ok) Tessellator::RoundedRect(contour, c, size, radius, rotation, chord);
        } else {
            ok = r.Keys({"type", "points", "corner", "fill", "gradient", "outline", "outlineWidth", "tint"});
            float corner = 0;
            ok = ok && r.Points(contour, 3) && r.Number("corner", corner, false);
            // Points on one line, such as (0,0), (1,0), (2,0), have area 0 and leave nothing to
            // fill. The test comes before the corners are rounded, so it judges the points as
            // written.
            if (ok && std::fabs(Tessellator::SignedArea(contour)) < 1e-8f) {
                ctx.Fail("the polygon's points enclose no area");
                ok = false;
            }
            if (ok && corner > 0) Tessellator::RoundCorners(contour, corner, chord);
        }
        // Shared by the four closed shapes. `ok` leads the chain, so after an earlier error
        // nothing more is read and the shape reports just its first problem.
        ok = ok && r.Colour("fill", fill, hasFill) && r.Colour("gradient", gradient, hasGradient) &&
             r.Colour("outline", outline, hasOutline) && r.Number("outlineWidth", outlineWidth, false) &&
             r.Flag("tint", tint);
        if (!ok) return false;
        if (!hasFill && !hasOutline) {
            ctx.Fail("a " + type + " needs a \"fill\" or an \"outline\" colour");
            return false;
        }
        if (hasGradient && !hasFill) {
            ctx.Fail("\"gradient\" (the bottom colour) needs a \"fill\" (the top colour)");
            return false;
        }
        // An outline width of 0 or less counts as no outline, and the fill then keeps its soft
        // edge.
        const bool outlined = hasOutline && outlineWidth > 0;
        if (hasFill) {
            // Marks where this shape's vertices begin, so the gradient leaves earlier shapes
            // alone.
            const size_t first = mesh.vertices.size();
            // Under an outline the fill's own soft edge would only show as a halo.
            Tessellator::Fill(mesh, contour, fill, !outlined, tint);
            if (hasGradient) ApplyGradient(mesh, first, fill, gradient);
        }
        // The stroke is centred on the contour: the default width of 0.04 reaches 0.02 to either
        // side. It goes into the mesh after the fill so that it lies over it.
        if (outlined) {
            std::vector<Tessellator::StrokePoint> pts;
            pts.reserve(contour.size());
            for (Vector2 p : contour) pts.push_back({p, outlineWidth * 0.5f, outline});
            Tessellator::Stroke(mesh, pts, true, chord, tint);
        }
        return true;
    }

    if (type == "polyline" || type == "arc") {
        float width = 0;
        bool ok = true;
        if (type == "polyline") {
            // One point is enough here, because Stroke makes a dot of it.
            ok = r.Keys({"type", "points", "width", "color", "closed", "tint"}) && r.Points(contour, 1) &&
                 r.Flag("closed", closed);
        } else {
            ok = r.Keys({"type", "center", "radius", "from", "to", "width", "color", "tint"});
            Vector2 c;
            float radius = 0, from = 0, to = 0;
            ok = ok && r.Vec("center", c, false) && r.Number("radius", radius, true, true) &&
                 r.Number("from", from, true) && r.Number("to", to, true);
            if (ok) Tessellator::Arc(contour, c, radius, from, to, chord);
        }
        ok = ok && r.Number("width", width, true, true) && r.Colour("color", stroke, hasStroke) &&
             r.Flag("tint", tint);
        if (!ok) return false;
        std::vector<Tessellator::StrokePoint> pts;
        pts.reserve(contour.size());
        for (Vector2 p : contour) pts.push_back({p, width * 0.5f, stroke});
        Tessellator::Stroke(mesh, pts, closed, chord, tint);
        return true;
    }

    ctx.Fail("unknown shape type \"" + type + "\" (known: circle, ellipse, rect, polygon, polyline, arc)");
    return false;
}

}  // namespace

// On failure `error` holds the collected problems, one after another on separate lines; on success
// it is left alone. An unknown key or a bad size does not end the reading, so one attempt reports
// as much as possible.
std::unique_ptr<VectorSprite> VectorSprite::Parse(const Json& json, const std::string& label,
                                                  std::string& error) {
    LoadContext ctx;
    ctx.file = label;
    auto sprite = std::make_unique<VectorSprite>();
    sprite->_name = label;
    // Moves the sprite out, so it can be called only once, as the last step.
    auto finish = [&]() -> std::unique_ptr<VectorSprite> {
        if (ctx.errors.empty()) return std::move(sprite);
        error.clear();
        for (const std::string& e : ctx.errors) error += (error.empty() ? "" : "\n") + e;
        return nullptr;
    };
    if (!json.is_object()) {
        ctx.Fail("a sprite file is a JSON object with \"size\" and \"shapes\"");
        return finish();
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& k = it.key();
        if (k != "size" && k != "pivot" && k != "border" && k != "shapes" && k != "comment") {
            ctx.field = k;
            ctx.Fail("unknown key (known: size, pivot, border, shapes, comment)");
            ctx.field.clear();
        }
    }
    if (json.contains("size")) {
        ctx.field = "size";
        if (FieldCodec<Vector2>::Read(json["size"], sprite->_size, ctx) &&
            (sprite->_size.x <= 0 || sprite->_size.y <= 0))
            ctx.Fail("must be greater than 0 both ways");
    }
    if (json.contains("pivot")) {
        ctx.field = "pivot";
        FieldCodec<Vector2>::Read(json["pivot"], sprite->_pivot, ctx);
    }
    if (json.contains("border")) {
        ctx.field = "border";
        const Json& b = json["border"];
        if (!b.is_array() || b.size() != 4 || !b[0].is_number() || !b[1].is_number() || !b[2].is_number() ||
            !b[3].is_number()) {
            ctx.Fail("expected [left, bottom, right, top] in sprite units");
        } else {
            sprite->_border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        }
    }
    ctx.field.clear();
    if (!json.contains("shapes") || !json["shapes"].is_array() || json["shapes"].empty()) {
        ctx.Fail("\"shapes\" must be a non-empty list");
        return finish();
    }
    // Curves are cut into chords of about 2% of the longer side: a sprite of 2 by 1 gives 0.04.
    const float chord = std::max(sprite->_size.x, sprite->_size.y) * 0.02f;
    int index = 0;
    for (const Json& s : json["shapes"]) {
        // Messages name a shape by its place, counted from 0, and its type if that can be read,
        // such as "shape 0 (circle)".
        ctx.objectPath = "shape " + std::to_string(index++);
        if (s.is_object() && s.contains("type") && s["type"].is_string())
            ctx.objectPath += " (" + s["type"].get<std::string>() + ")";
        // The result is not needed here: finish() looks at the collected errors, and the shapes
        // after a bad one are still checked.
        ReadShape(s, ctx, chord, sprite->_mesh);
    }
    ctx.objectPath.clear();
    Rect b = sprite->_mesh.Bounds();
    sprite->_bounds = b;
    return finish();
}

// The path doubles as the label, so it becomes the sprite's name and marks its error messages.
std::unique_ptr<VectorSprite> VectorSprite::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": sprite file not found";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = path + ": not valid JSON";
        return nullptr;
    }
    return Parse(j, path, error);
}

}  // namespace engine

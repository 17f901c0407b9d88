#include "engine/gfx/ShaderLibrary.h"

#include "engine/core/Log.h"
#include "engine/gfx/ShaderSource.h"
#include "engine/platform/Resources.h"

#include <array>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// Has no #version line because Build puts one on top. It is split and built by the same functions
// as a shader file, and reads only a position and two matrices.
constexpr const char* FALLBACK_SOURCE = R"(
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProj;
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = _ViewProj * _ObjectToWorld * vec4(aPosition, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Indexed by the enumerator's value, so a name must move together with its EngineUniform entry. A
// name too few would still compile and leave an empty string at the end.
constexpr std::array<std::string_view, std::size_t(EngineUniform::Count)> ENGINE_UNIFORMS = {
    "_ObjectToWorld", "_NormalMatrix",      "_ViewProj", "_CameraPosition", "_ScreenParams",
    "_MainTex",       "_MainTex_TexelSize", "_Color",    "_AmbientLight",   "_LightCount",
    "_LightPosition", "_LightColor",        "_FogColor", "_FogParams",      "_Time",
};

struct PassSource {
    std::string text;
    PassState state;
};

std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Applies "#pragma cull front" and its kin; returns false for a pragma that is not ours.
bool ApplyStatePragma(const std::string& line, PassState& state) {
    std::istringstream in(line);
    std::string hash, key, value;
    in >> hash >> key >> value;
    if (hash != "#pragma") return false;
    if (key == "cull") {
        state.cull = value == "front" ? CullMode::Front : value == "off" ? CullMode::Off : CullMode::Back;
    } else if (key == "blend") {
        state.blend = value == "alpha" ? BlendMode::Alpha : value == "additive" ? BlendMode::Additive : BlendMode::Off;
    } else if (key == "zwrite") {
        state.depthWrite = value != "off";
    } else if (key == "ztest") {
        state.depthTest = value == "always" ? DepthTest::Always : DepthTest::LessEqual;
    } else {
        return false;
    }
    return true;
}

// Splits a file into passes; every pass is the shared text followed by its own, with #line directives so
// that compile errors name the file's own line numbers.
std::vector<PassSource> SplitPasses(const std::string& source) {
    std::string shared;
    std::vector<PassSource> passes;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    PassSource* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (t == "#pragma pass") {
            passes.emplace_back();
            // Taken anew after each emplace_back, since growth of the vector may move the passes
            // and leave an older pointer dangling.
            current = &passes.back();
            current->text = "#line " + std::to_string(number + 1) + "\n";
            continue;
        }
        if (current && ApplyStatePragma(t, current->state)) {
            current->text += "\n";
            continue;
        }
        (current ? current->text : shared) += line + "\n";
    }
    if (passes.empty()) {
        passes.emplace_back();
        passes.back().text = "";
        PassState state;
        std::istringstream again(shared);
        std::string kept;
        while (std::getline(again, line))
            kept += (ApplyStatePragma(Trim(line), state) ? std::string() : line) + "\n";
        passes.back().state = state;
        shared = kept;
    }
    for (PassSource& p : passes)
        p.text = "#line 1\n" + shared + p.text;
    return passes;
}

std::optional<std::string> ReadShaderFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are; Trim deals with carriage returns where lines are
    // compared.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Returns the shader object, which the caller must delete, or 0 with the reason in error, marked
// with the stage that failed.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length may be 0, hence at least one character. Going through c_str() below
        // cuts the text at its terminator, so no NUL ends up in the message.
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + Trim(log.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string_view ShaderLibrary::EngineUniformName(EngineUniform uniform) {
    // Count is not a uniform and must not be passed: it lies one past the last name.
    return ENGINE_UNIFORMS[std::size_t(uniform)];
}

bool ShaderLibrary::IsEngineUniform(std::string_view name) {
    for (std::string_view u : ENGINE_UNIFORMS)
        if (u == name) return true;
    return false;
}

ShaderLibrary::ShaderLibrary(const Resources& resources) : _resources(resources) {
    std::string error;
    // The source has no pass marker, so there is exactly one pass and passes[0] exists.
    const auto passes = SplitPasses(FALLBACK_SOURCE);
    _fallback = Build("fallback", "#define VERTEX\n" + passes[0].text, "#define FRAGMENT\n" + passes[0].text, error);
    if (!_fallback) Log::Error("the built-in magenta shader does not compile: {}", error);
    assert(_fallback && "the built-in magenta shader must compile on any GL 3.3 context");
    _fallback->fallback = true;
    _fallback->state.cull = CullMode::Off;
}

// ShaderProgram does not delete its GL program itself, so the library does it here.
ShaderLibrary::~ShaderLibrary() {
    for (auto& [name, entry] : _shaders)
        for (auto& p : entry.passes)
            if (p && p->program) glDeleteProgram(p->program);
    if (_fallback && _fallback->program) glDeleteProgram(_fallback->program);
}

// Compiles both stages and links them, then records where each uniform lives. Returns null with
// the reason in error, and every GL object made on the way is deleted before a failed return.
std::unique_ptr<ShaderProgram> ShaderLibrary::Build(const std::string& name, const std::string& vertex,
                                                    const std::string& fragment, std::string& error) {
    // GLSL wants #version ahead of everything but comments and blanks, so it goes before the
    // defines the callers add.
    const std::string header = "#version 330 core\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs) return nullptr;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixes the attribute slots for shaders that name their inputs without a layout qualifier; an
    // explicit layout(location) in the source wins. The bindings take effect only at a link, so
    // they must come before glLinkProgram.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUV");
    glBindAttribLocation(program, 3, "aColor");
    glBindAttribLocation(program, 4, "aLayer");
    glLinkProgram(program);
    // The program still holds both shaders, so this only marks them; GL frees them when the
    // program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = "link: " + Trim(log.c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    auto p = std::make_unique<ShaderProgram>();
    p->program = program;
    p->name = name;
    // Zero is a valid location, so absent uniforms need -1, which the glUniform calls silently
    // ignore.
    p->engineLocations.fill(-1);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 256> buffer{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(buffer.size()), nullptr, &size, &type, buffer.data());
        std::string uniform = buffer.data();
        if (uniform == "_MainTex" && type == GL_SAMPLER_2D_ARRAY) p->mainTexArray = true;
        // GL reports an array as "_LightColor[0]". The bracket is cut off so that it matches the
        // plain name in ENGINE_UNIFORMS and in lookups through Location.
        if (auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        // An array's location is that of its first element; an array of one is found by its bare
        // name as well.
        const std::string lookup = size > 1 ? uniform + "[0]" : uniform;
        const GLint location = glGetUniformLocation(program, lookup.c_str());
        p->uniforms.emplace(uniform, location);
        for (std::size_t u = 0; u < ENGINE_UNIFORMS.size(); ++u)
            if (ENGINE_UNIFORMS[u] == uniform) p->engineLocations[u] = location;
        // The leading underscore marks a uniform as the material's to fill. Other names are still
        // found through the uniforms map.
        if (!IsEngineUniform(uniform) && !uniform.empty() && uniform[0] == '_')
            p->materialUniforms.push_back({uniform, location, type});
    }
    return p;
}

// Returns the entry for a shader and variant, building all its passes on the first call. An entry
// without passes means that the shader cannot be used.
ShaderLibrary::Entry& ShaderLibrary::Load(std::string_view name, std::string_view variant) {
    // A plain shader is found by its name as given, so that the lookups of every frame make no string; a
    // variant's key is made (the renderer remembers the variants it uses).
    if (variant.empty()) {
        if (auto it = _shaders.find(name); it != _shaders.end()) return it->second;
    }
    // Name "A" with variant "B" is kept under "A#B", apart from plain "A".
    const std::string key = variant.empty() ? std::string(name) : std::string(name) + '#' + std::string(variant);
    if (auto it = _shaders.find(key); it != _shaders.end()) return it->second;
    // Entered before the file is looked for, so a failed load is remembered too and its warning is
    // not repeated every frame. Map nodes do not move, so the reference stays good as other
    // shaders are added.
    Entry& entry = _shaders[key];
    static constexpr std::array<std::string_view, 1> GLSL = {".glsl"};
    const std::string path = "Shaders/" + std::string(name);
    const ResourceLocation where = _resources.Locate(path, GLSL);
    if (where.status != ResourceStatus::Found) {
        Log::Warning("shader '{}' not found ({}); drawing with the magenta stand-in", name, where.reason);
        return entry;
    }
    const std::optional<std::string> text = ReadShaderFile(where.file);
    if (!text) {
        Log::Warning("shader '{}' could not be read; drawing with the magenta stand-in", name);
        return entry;
    }
    const ShaderFileReader readIncluded = [this](std::string_view included) -> std::optional<std::string> {
        const ResourceLocation found = _resources.Locate("Shaders/" + std::string(included), GLSL);
        if (found.status != ResourceStatus::Found) return std::nullopt;
        return ReadShaderFile(found.file);
    };
    const std::vector<PassSource> passes = SplitPasses(*text);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        std::string defines = "#define PASS_INDEX " + std::to_string(i) + "\n";
        if (!variant.empty()) defines += "#define " + std::string(variant) + "\n";
        std::string error;
        const std::optional<std::string> expanded = ExpandIncludes(passes[i].text, readIncluded, error);
        if (!expanded) {
            Log::Warning("shader '{}': {}; drawing with the magenta stand-in", name, error);
            // It is all or nothing: one bad pass drops those already built. Their GL programs must
            // be deleted by hand before the list is cleared.
            for (auto& done : entry.passes)
                if (done) glDeleteProgram(done->program);
            entry.passes.clear();
            return entry;
        }
        auto program = Build(std::string(name), "#define VERTEX\n" + defines + *expanded,
                             "#define FRAGMENT\n" + defines + *expanded, error);
        if (!program) {
            Log::Warning("shader '{}' pass {} does not compile; drawing with the magenta stand-in: {}", name, i, error);
            for (auto& done : entry.passes)
                if (done) glDeleteProgram(done->program);
            entry.passes.clear();
            return entry;
        }
        program->state = passes[i].state;
        entry.passes.push_back(std::move(program));
    }
    return entry;
}

const ShaderProgram& ShaderLibrary::Get(std::string_view name, int pass) {
    return Get(name, pass, {});
}

// The reference stays valid as long as the library lives, because a loaded entry is not removed or
// rebuilt.
const ShaderProgram& ShaderLibrary::Get(std::string_view name, int pass, std::string_view variant) {
    Entry& entry = Load(name, variant);
    if (entry.passes.empty()) return *_fallback;
    if (pass < 0 || pass >= int(entry.passes.size())) {
        // Warned once per entry, so a variant warns separately from the plain shader. With 2
        // passes, 0 and 1 are valid and -1 or 2 end up here.
        if (!entry.warnedPass) {
            entry.warnedPass = true;
            Log::Warning("shader '{}' has {} passes, pass {} was asked for; drawing with the magenta stand-in", name,
                         entry.passes.size(), pass);
        }
        return *_fallback;
    }
    return *entry.passes[std::size_t(pass)];
}

bool ShaderLibrary::Exists(std::string_view name) {
    return !Load(name).passes.empty();
}

// Counts the plain shader's passes, and gives 0 for one that failed to compile as well as for a
// missing one.
int ShaderLibrary::PassCount(std::string_view name) {
    return int(Load(name).passes.size());
}

} // namespace engine

#include "engine/gfx/FontLibrary.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cassert>
#include <cctype>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

constexpr const char* LATIN_FAMILY = "DejaVu Sans";

// The regional faces of Noto Sans CJK, with the fontconfig language each one is made for.
struct CjkFace {
    const char* family;
    const char* fcLanguage;
};
constexpr CjkFace CJK_SC{"Noto Sans CJK SC", "zh-cn"};
constexpr CjkFace CJK_TC{"Noto Sans CJK TC", "zh-tw"};
constexpr CjkFace CJK_HK{"Noto Sans CJK HK", "zh-hk"};
constexpr CjkFace CJK_JP{"Noto Sans CJK JP", "ja"};
constexpr CjkFace CJK_KR{"Noto Sans CJK KR", "ko"};

struct FamilyWish {
    const char* family;
    const char* fcLanguage; // null for the Latin face
};

// Preferred faces per language, best first. The language's own CJK face leads for Chinese, Japanese and
// Korean so that shared Han characters take that region's form; Latin letters and digits inside CJK text
// come from the same face, which keeps their height and weight consistent with the ideographs around them.
// Korean falls back to the Traditional face first because Hanja follow the traditional forms.
std::vector<FamilyWish> PreferredFor(const std::string& language) {
    const FamilyWish latin{LATIN_FAMILY, nullptr};
    const auto cjk = [](const CjkFace& f) { return FamilyWish{f.family, f.fcLanguage}; };
    if (language == "zh-hans") return {cjk(CJK_SC), latin, cjk(CJK_TC), cjk(CJK_HK), cjk(CJK_JP), cjk(CJK_KR)};
    if (language == "zh-hant") return {cjk(CJK_TC), latin, cjk(CJK_HK), cjk(CJK_SC), cjk(CJK_JP), cjk(CJK_KR)};
    if (language == "zh-hk") return {cjk(CJK_HK), latin, cjk(CJK_TC), cjk(CJK_SC), cjk(CJK_JP), cjk(CJK_KR)};
    if (language == "ja") return {cjk(CJK_JP), latin, cjk(CJK_TC), cjk(CJK_SC), cjk(CJK_KR)};
    if (language == "ko") return {cjk(CJK_KR), latin, cjk(CJK_TC), cjk(CJK_JP), cjk(CJK_SC)};
    return {latin, cjk(CJK_SC), cjk(CJK_JP), cjk(CJK_KR), cjk(CJK_TC)};
}

// The language fontconfig sorts the rest of the installed fonts for.
std::string FcLanguageFor(const std::string& language) {
    if (language == "zh-hans") return "zh-cn";
    if (language == "zh-hant") return "zh-tw";
    return language;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool PatternHasFamily(FcPattern* pattern, const char* family) {
    const std::string wanted = Lower(family);
    FcChar8* value = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        if (Lower(reinterpret_cast<const char*>(value)) == wanted) return true;
    return false;
}

int FcWeightFor(FontWeight weight) {
    return weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
}

// A font file as fontconfig describes it.
struct FaceFile {
    std::string path;
    int index{0}; // face inside a collection
    std::string family;
    bool syntheticBold{false};          // bold was asked for and the file is lighter
    std::shared_ptr<FcCharSet> charset; // what fontconfig says the face covers; null: ask FreeType
};

// Reads file, face index, family, weight and coverage from a fontconfig result; nothing for a face
// without outlines.
std::optional<FaceFile> ReadFaceFile(FcPattern* pattern, FontWeight weight, const char* familyHint) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcBool outline = FcTrue;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) return std::nullopt;
    FaceFile f;
    f.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &f.index);
    FcChar8* name = nullptr;
    if (familyHint)
        f.family = familyHint;
    else if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch)
        f.family = reinterpret_cast<const char*>(name);
    else
        f.family = f.path;
    int fcWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &fcWeight);
    f.syntheticBold = weight == FontWeight::Bold && fcWeight < FC_WEIGHT_DEMIBOLD;
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &set) == FcResultMatch && set)
        f.charset = std::shared_ptr<FcCharSet>(FcCharSetCopy(set), FcCharSetDestroy);
    return f;
}

bool SameFile(const FaceFile& a, const FaceFile& b) {
    return a.path == b.path && a.index == b.index;
}

constexpr std::size_t DIRECT_CACHE_SIZE = 0x250; // Latin, Latin-1, Latin Extended-A/B: most UI text

} // namespace

// ---------------------------------------------------------------------------------------------------------
// FontFace

FontFace::FontFace(FT_FaceRec_* face, std::string path, int index, std::string family, bool syntheticBold)
    : _face(face), _path(std::move(path)), _index(index), _family(std::move(family)), _syntheticBold(syntheticBold) {
    assert(face);
}

FontFace::~FontFace() {
    FT_Done_Face(_face);
}

bool FontFace::HasKerning() const {
    return FT_HAS_KERNING(_face);
}

std::uint32_t FontFace::GlyphIndex(char32_t cp) const {
    return FT_Get_Char_Index(_face, FT_ULong(cp));
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
    if (!HasKerning() || left == 0 || right == 0) return 0.0f;
    FT_Vector delta{};
    // Unscaled units keep kerning independent of the size last set for rasterising.
    if (FT_Get_Kerning(_face, left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0.0f;
    return float(delta.x) * float(pixelSize) / float(_face->units_per_EM);
}

LineMetrics FontFace::Metrics(int pixelSize) const {
    const float scale = float(pixelSize) / float(_face->units_per_EM);
    LineMetrics m;
    m.ascender = float(_face->ascender) * scale;
    m.descender = float(_face->descender) * scale;
    m.lineHeight = float(_face->height) * scale;
    if (m.lineHeight < m.ascender - m.descender) m.lineHeight = m.ascender - m.descender;
    return m;
}

bool FontFace::SetPixelSize(int pixelSize) {
    if (_pixelSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(_face, 0, FT_UInt(pixelSize)) != 0) return false;
    _pixelSize = pixelSize;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// FontLibrary

struct FontLibrary::Impl {
    FT_Library freetype{nullptr};
    FcConfig* config{nullptr};
    std::unordered_map<std::string, int> faceByKey; // "path\nindex\nbold" -> face id
};

// A font file fontconfig offered for a chain, opened only when a character needs it.
struct FontLibrary::Candidate {
    FaceFile file;
    int face{-1};       // face id once opened
    bool failed{false}; // could not be opened or is not scalable: never tried again
};

struct FontLibrary::ChainData {
    std::string language; // normalised tag
    FontWeight weight{FontWeight::Regular};
    std::vector<std::string> preferred; // families wished for, best first
    std::vector<Candidate> named;       // the preferred families that are installed, in that order
    std::vector<Candidate> system;      // every other font, as fontconfig sorts them for the language
    bool systemLoaded{false};
    int primary{-2}; // face id; -1 none, -2 not looked up yet
    std::array<GlyphRef, DIRECT_CACHE_SIZE> direct{};
    std::array<bool, DIRECT_CACHE_SIZE> directKnown{};
    std::unordered_map<char32_t, GlyphRef> cache; // resolved code points beyond the direct table
};

FontLibrary::FontLibrary() : FontLibrary(Options{}) {}

FontLibrary::FontLibrary(Options options) : _impl(std::make_unique<Impl>()) {
    if (const FT_Error error = FT_Init_FreeType(&_impl->freetype); error != 0) {
        _impl->freetype = nullptr;
        _warnedNoFonts = true;
        Log::Warning("fonts: FreeType did not start (error {}); all text is drawn as boxes", int(error));
        return;
    }
    if (options.fontDirectories.empty()) {
        _impl->config = FcInitLoadConfigAndFonts();
    } else {
        _impl->config = FcConfigCreate();
        // The user's usual cache keeps a private configuration from rescanning (and complaining) each start.
        constexpr const char* CACHE_ONLY = "<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
        if (_impl->config)
            FcConfigParseAndLoadFromMemory(_impl->config, reinterpret_cast<const FcChar8*>(CACHE_ONLY), FcFalse);
        for (const std::string& dir : options.fontDirectories)
            if (_impl->config && !FcConfigAppFontAddDir(_impl->config, reinterpret_cast<const FcChar8*>(dir.c_str())))
                Log::Warning("fonts: cannot read the font directory '{}'", dir);
    }
    if (!_impl->config) {
        _warnedNoFonts = true;
        Log::Warning("fonts: fontconfig did not start; all text is drawn as boxes");
    }
}

FontLibrary::~FontLibrary() {
    _chains.clear(); // releases the charsets before fontconfig goes
    _faces.clear();  // FT_Done_Face before FT_Done_FreeType
    if (_impl->config) FcConfigDestroy(_impl->config);
    if (_impl->freetype) FT_Done_FreeType(_impl->freetype);
}

bool FontLibrary::Available() const {
    return _impl->freetype && _impl->config;
}

std::string FontLibrary::NormaliseLanguage(std::string_view tag) {
    std::string t = Lower(tag);
    for (char& c : t)
        if (c == '_') c = '-';
    if (const auto dot = t.find_first_of(".@"); dot != std::string::npos) t.resize(dot); // "zh_CN.UTF-8"
    const std::string primary = t.substr(0, t.find('-'));
    if (primary.empty()) return "en";
    if (primary == "zh") {
        const auto has = [&](std::string_view part) {
            for (std::size_t pos = t.find('-'); pos != std::string::npos; pos = t.find('-', pos + 1))
                if (t.compare(pos + 1, t.find('-', pos + 1) - pos - 1, part) == 0) return true;
            return false;
        };
        if (has("hans") || has("cn") || has("sg")) return "zh-hans";
        if (has("hk") || has("mo")) return "zh-hk";
        if (has("hant") || has("tw")) return "zh-hant";
        return "zh-hans";
    }
    return primary;
}

FontChainId FontLibrary::Chain(std::string_view language, FontWeight weight) {
    const std::string normal = NormaliseLanguage(language);
    for (std::size_t i = 0; i < _chains.size(); ++i)
        if (_chains[i]->language == normal && _chains[i]->weight == weight) return FontChainId(i);

    auto chain = std::make_unique<ChainData>();
    chain->language = normal;
    chain->weight = weight;
    for (const FamilyWish& wish : PreferredFor(normal)) {
        chain->preferred.emplace_back(wish.family);
        if (!Available()) continue;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wish.family));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFor(weight));
        if (wish.fcLanguage) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(wish.fcLanguage));
        FcConfigSubstitute(_impl->config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(_impl->config, pattern, &result);
        // fontconfig always answers with its best guess; only the family asked for counts as found.
        if (match && PatternHasFamily(match, wish.family)) {
            if (std::optional<FaceFile> file = ReadFaceFile(match, weight, wish.family)) {
                bool duplicate = false;
                for (const Candidate& other : chain->named)
                    duplicate |= SameFile(other.file, *file);
                if (!duplicate) chain->named.push_back(Candidate{std::move(*file)});
            }
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    _chains.push_back(std::move(chain));
    const FontChainId id = FontChainId(_chains.size() - 1);
    ChainData& data = *_chains.back();

    if (data.named.empty() || data.named.front().file.family != data.preferred.front()) {
        const FontFace* primary = PrimaryFace(id);
        if (primary)
            Log::Info("fonts: {} is not installed; text in '{}' uses {}", data.preferred.front(), normal,
                      primary->Family());
    }
    return id;
}

int FontLibrary::OpenFace(Candidate& candidate) {
    if (candidate.face >= 0 || candidate.failed) return candidate.face;
    const FaceFile& file = candidate.file;
    const std::string key = file.path + '\n' + std::to_string(file.index) + (file.syntheticBold ? "\nb" : "");
    if (const auto it = _impl->faceByKey.find(key); it != _impl->faceByKey.end()) return candidate.face = it->second;

    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Face(_impl->freetype, file.path.c_str(), file.index, &face); error != 0) {
        Log::Warning("fonts: cannot open {} (face {}): FreeType error {}", file.path, file.index, int(error));
        candidate.failed = true;
        return -1;
    }
    // Bitmap-only faces (colour emoji) cannot be drawn at an arbitrary size, and a face without a Unicode
    // character map cannot answer code points: neither is of use for UI text.
    const bool unicode = face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE;
    if (!FT_IS_SCALABLE(face) || (!unicode && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)) {
        FT_Done_Face(face);
        candidate.failed = true;
        return -1;
    }
    _faces.push_back(std::make_unique<FontFace>(face, file.path, file.index, file.family, file.syntheticBold));
    candidate.face = int(_faces.size() - 1);
    _impl->faceByKey.emplace(key, candidate.face);
    return candidate.face;
}

const FontFace* FontLibrary::PrimaryFace(FontChainId chain) {
    assert(chain >= 0 && std::size_t(chain) < _chains.size());
    ChainData& data = *_chains[std::size_t(chain)];
    if (data.primary != -2) return data.primary >= 0 ? _faces[std::size_t(data.primary)].get() : nullptr;
    data.primary = -1;
    for (Candidate& c : data.named)
        if (OpenFace(c) >= 0) return _faces[std::size_t(data.primary = c.face)].get();
    // None of the wished-for families is installed: the best font fontconfig has for the language that
    // covers a basic letter stands in.
    const GlyphRef a = Resolve(chain, U'a');
    if (!a.Missing()) return _faces[std::size_t(data.primary = a.face)].get();
    for (Candidate& c : data.system)
        if (OpenFace(c) >= 0) return _faces[std::size_t(data.primary = c.face)].get();
    WarnNoFonts(data);
    return nullptr;
}

void FontLibrary::WarnNoFonts(const ChainData& chain) {
    if (_warnedNoFonts) return;
    _warnedNoFonts = true;
    std::string families;
    for (const std::string& f : chain.preferred)
        families += (families.empty() ? "" : ", ") + f;
    Log::Warning("fonts: no font found for '{}' (looked for {} and any other installed font); text is drawn as "
                 "boxes. Install fonts-dejavu-core and fonts-noto-cjk.",
                 chain.language, families);
}

GlyphRef FontLibrary::Resolve(FontChainId chain, char32_t cp) {
    assert(chain >= 0 && std::size_t(chain) < _chains.size());
    ChainData& data = *_chains[std::size_t(chain)];
    if (cp < DIRECT_CACHE_SIZE && data.directKnown[cp]) return data.direct[cp];
    if (cp >= DIRECT_CACHE_SIZE)
        if (const auto it = data.cache.find(cp); it != data.cache.end()) return it->second;

    GlyphRef found;
    const auto tryCandidate = [&](Candidate& c) {
        if (c.failed) return false;
        if (c.file.charset && !FcCharSetHasChar(c.file.charset.get(), FcChar32(cp))) return false;
        const int face = OpenFace(c);
        if (face < 0) return false;
        const std::uint32_t glyph = _faces[std::size_t(face)]->GlyphIndex(cp);
        if (glyph == 0) return false;
        found = GlyphRef{face, glyph};
        return true;
    };
    bool done = false;
    if (Available()) {
        for (Candidate& c : data.named)
            if ((done = tryCandidate(c))) break;
        if (!done && !data.systemLoaded) {
            data.systemLoaded = true;
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
            const std::string fcLanguage = FcLanguageFor(data.language);
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(fcLanguage.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFor(data.weight));
            FcConfigSubstitute(_impl->config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcFontSet* set = FcFontSort(_impl->config, pattern, FcTrue, nullptr, &result)) {
                for (int i = 0; i < set->nfont; ++i) {
                    std::optional<FaceFile> file = ReadFaceFile(set->fonts[i], data.weight, nullptr);
                    if (!file) continue;
                    bool duplicate = false;
                    for (const Candidate& n : data.named)
                        duplicate |= SameFile(n.file, *file);
                    if (!duplicate) data.system.push_back(Candidate{std::move(*file)});
                }
                FcFontSetDestroy(set);
            }
            FcPatternDestroy(pattern);
        }
        if (!done)
            for (Candidate& c : data.system)
                if ((done = tryCandidate(c))) break;
    }
    if (cp < DIRECT_CACHE_SIZE) {
        data.direct[cp] = found;
        data.directKnown[cp] = true;
    } else {
        data.cache.emplace(cp, found);
    }
    return found;
}

LineMetrics FontLibrary::Metrics(FontChainId chain, int pixelSize) {
    if (const FontFace* face = PrimaryFace(chain)) return face->Metrics(pixelSize);
    const float px = float(pixelSize);
    return LineMetrics{0.8f * px, -0.2f * px, 1.2f * px};
}

std::vector<std::string> FontLibrary::PreferredFamilies(FontChainId chain) const {
    assert(chain >= 0 && std::size_t(chain) < _chains.size());
    return _chains[std::size_t(chain)]->preferred;
}

FontFace& FontLibrary::Face(int id) {
    assert(id >= 0 && std::size_t(id) < _faces.size());
    return *_faces[std::size_t(id)];
}

} // namespace engine

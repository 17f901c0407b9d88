#pragma once
// Finds the fonts text is drawn with and answers, for each character, which face draws it.
//
// Faces are found through fontconfig: DejaVu Sans for Latin and Cyrillic, and the regional face of Noto
// Sans CJK that matches the language shown (Simplified Chinese, Japanese or Korean), because a Han
// character shared by the three languages is drawn differently in each. A language has a fallback
// chain: its preferred faces in an order that keeps Han characters in its own regional form, then every
// other installed font fontconfig sorts for that language. A character missing from the whole chain is
// reported as missing and drawn as a box; with no font at all, one warning is logged and every
// character is a box, so text never crashes the game.
//
// Main thread only. FreeType state (the current pixel size of a face) is shared with GlyphAtlas.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;

namespace engine {

enum class FontWeight { Regular, Bold };

// One glyph of one opened face. face -1: no installed font has the character.
struct GlyphRef {
    int face{-1};           // FontLibrary face id
    std::uint32_t glyph{0}; // glyph index inside that face

    [[nodiscard]] bool Missing() const { return face < 0; }
    bool operator==(const GlyphRef&) const = default;
};

// Vertical metrics at a pixel size, in pixels, y up from the baseline.
struct LineMetrics {
    float ascender{0};   // top of the tallest letters above the baseline
    float descender{0};  // lowest descent, negative
    float lineHeight{0}; // baseline-to-baseline distance the face asks for
};

// One opened face (one face of a collection, for .ttc files).
class FontFace final {
public:
    FontFace(FT_FaceRec_* face, std::string path, int index, std::string family, bool syntheticBold);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] const std::string& Path() const { return _path; }     // the font file
    [[nodiscard]] int Index() const { return _index; }                  // face number inside the file
    [[nodiscard]] const std::string& Family() const { return _family; } // e.g. "Noto Sans CJK JP"
    [[nodiscard]] bool SyntheticBold() const { return _syntheticBold; } // bold asked, only a lighter file found
    [[nodiscard]] bool HasKerning() const;                              // the face has a kerning table
    [[nodiscard]] std::uint32_t GlyphIndex(char32_t cp) const;          // 0 when the face lacks cp
    [[nodiscard]] float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const; // pixels, usually <= 0
    [[nodiscard]] LineMetrics Metrics(int pixelSize) const;
    [[nodiscard]] FT_FaceRec_* Handle() const { return _face; }
    [[nodiscard]] bool SetPixelSize(int pixelSize); // before rasterising; false when the face cannot scale

private:
    FT_FaceRec_* _face{nullptr};
    std::string _path;
    int _index{0};
    std::string _family;
    bool _syntheticBold{false};
    int _pixelSize{0}; // size last set on the FreeType face, to skip redundant calls
};

using FontChainId = int;

class FontLibrary final {
public:
    struct Options {
        std::vector<std::string> fontDirectories; // when not empty, only these are searched (tests, bundled fonts)
    };

    FontLibrary(); // the system's fonts, as fontconfig is set up
    explicit FontLibrary(Options options);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The chain for a language tag ("en", "ru", "zh", "zh-TW", "ja", "ko", ...) and weight; built on first use.
    [[nodiscard]] FontChainId Chain(std::string_view language, FontWeight weight);
    [[nodiscard]] GlyphRef Resolve(FontChainId chain, char32_t cp);      // first face of the chain that has cp
    [[nodiscard]] const FontFace* PrimaryFace(FontChainId chain);        // sets the line metrics; null: no font
    [[nodiscard]] LineMetrics Metrics(FontChainId chain, int pixelSize); // a stand-in when there is no font
    [[nodiscard]] std::vector<std::string> PreferredFamilies(FontChainId chain) const; // best first

    [[nodiscard]] FontFace& Face(int id); // id from a GlyphRef; must be valid
    [[nodiscard]] int FaceCount() const { return int(_faces.size()); }
    [[nodiscard]] bool Available() const; // FreeType and fontconfig started

    // "zh-CN" -> "zh-hans", "zh_TW" -> "zh-hant", "JA" -> "ja", "" -> "en": the form chains are keyed by.
    [[nodiscard]] static std::string NormaliseLanguage(std::string_view tag);

private:
    struct Impl;
    struct Candidate;
    struct ChainData;

    int OpenFace(Candidate& candidate);
    void WarnNoFonts(const ChainData& chain);

    std::unique_ptr<Impl> _impl;                     // FreeType and fontconfig handles
    std::vector<std::unique_ptr<FontFace>> _faces;   // by face id
    std::vector<std::unique_ptr<ChainData>> _chains; // by chain id
    bool _warnedNoFonts{false};                      // the one "drawn as boxes" warning was given
};

} // namespace engine

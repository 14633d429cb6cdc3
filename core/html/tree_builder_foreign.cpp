// Foreign content (SVG and MathML inside HTML) and its name adjustments.
#include <algorithm>
#include <iterator>

#include "core/html/foreign.h"
#include "core/html/text_util.h"
#include "core/html/tree_builder.h"

namespace core::html {
namespace {

// Pairs a name as the tokenizer lowercased it with the mixed-case spelling SVG uses. Tables of
// these must stay in ascending order of `lowered`, because Lookup binary-searches them.
struct NamePair {
  std::string_view lowered;
  std::string_view adjusted;
};

// Sorted by `lowered`. An entry added out of order can make lower_bound step past a name that is
// present, so that name would keep its lowercase spelling.
constexpr NamePair kSvgTagNames[] = {
    {"altglyph", "altGlyph"},
    {"altglyphdef", "altGlyphDef"},
    {"altglyphitem", "altGlyphItem"},
    {"animatecolor", "animateColor"},
    {"animatemotion", "animateMotion"},
    {"animatetransform", "animateTransform"},
    {"clippath", "clipPath"},
    {"feblend", "feBlend"},
    {"fecolormatrix", "feColorMatrix"},
    {"fecomponenttransfer", "feComponentTransfer"},
    {"fecomposite", "feComposite"},
    {"feconvolvematrix", "feConvolveMatrix"},
    {"fediffuselighting", "feDiffuseLighting"},
    {"fedisplacementmap", "feDisplacementMap"},
    {"fedistantlight", "feDistantLight"},
    {"fedropshadow", "feDropShadow"},
    {"feflood", "feFlood"},
    {"fefunca", "feFuncA"},
    {"fefuncb", "feFuncB"},
    {"fefuncg", "feFuncG"},
    {"fefuncr", "feFuncR"},
    {"fegaussianblur", "feGaussianBlur"},
    {"feimage", "feImage"},
    {"femerge", "feMerge"},
    {"femergenode", "feMergeNode"},
    {"femorphology", "feMorphology"},
    {"feoffset", "feOffset"},
    {"fepointlight", "fePointLight"},
    {"fespecularlighting", "feSpecularLighting"},
    {"fespotlight", "feSpotLight"},
    {"fetile", "feTile"},
    {"feturbulence", "feTurbulence"},
    {"foreignobject", "foreignObject"},
    {"glyphref", "glyphRef"},
    {"lineargradient", "linearGradient"},
    {"radialgradient", "radialGradient"},
    {"textpath", "textPath"},
};

// Same sorted-order rule as the tag table. Names not listed here keep the spelling the tokenizer
// gave them.
constexpr NamePair kSvgAttributeNames[] = {
    {"attributename", "attributeName"},
    {"attributetype", "attributeType"},
    {"basefrequency", "baseFrequency"},
    {"baseprofile", "baseProfile"},
    {"calcmode", "calcMode"},
    {"clippathunits", "clipPathUnits"},
    {"diffuseconstant", "diffuseConstant"},
    {"edgemode", "edgeMode"},
    {"filterunits", "filterUnits"},
    {"glyphref", "glyphRef"},
    {"gradienttransform", "gradientTransform"},
    {"gradientunits", "gradientUnits"},
    {"kernelmatrix", "kernelMatrix"},
    {"kernelunitlength", "kernelUnitLength"},
    {"keypoints", "keyPoints"},
    {"keysplines", "keySplines"},
    {"keytimes", "keyTimes"},
    {"lengthadjust", "lengthAdjust"},
    {"limitingconeangle", "limitingConeAngle"},
    {"markerheight", "markerHeight"},
    {"markerunits", "markerUnits"},
    {"markerwidth", "markerWidth"},
    {"maskcontentunits", "maskContentUnits"},
    {"maskunits", "maskUnits"},
    {"numoctaves", "numOctaves"},
    {"pathlength", "pathLength"},
    {"patterncontentunits", "patternContentUnits"},
    {"patterntransform", "patternTransform"},
    {"patternunits", "patternUnits"},
    {"pointsatx", "pointsAtX"},
    {"pointsaty", "pointsAtY"},
    {"pointsatz", "pointsAtZ"},
    {"preservealpha", "preserveAlpha"},
    {"preserveaspectratio", "preserveAspectRatio"},
    {"primitiveunits", "primitiveUnits"},
    {"refx", "refX"},
    {"refy", "refY"},
    {"repeatcount", "repeatCount"},
    {"repeatdur", "repeatDur"},
    {"requiredextensions", "requiredExtensions"},
    {"requiredfeatures", "requiredFeatures"},
    {"specularconstant", "specularConstant"},
    {"specularexponent", "specularExponent"},
    {"spreadmethod", "spreadMethod"},
    {"startoffset", "startOffset"},
    {"stddeviation", "stdDeviation"},
    {"stitchtiles", "stitchTiles"},
    {"surfacescale", "surfaceScale"},
    {"systemlanguage", "systemLanguage"},
    {"tablevalues", "tableValues"},
    {"targetx", "targetX"},
    {"targety", "targetY"},
    {"textlength", "textLength"},
    {"viewbox", "viewBox"},
    {"viewtarget", "viewTarget"},
    {"xchannelselector", "xChannelSelector"},
    {"ychannelselector", "yChannelSelector"},
    {"zoomandpan", "zoomAndPan"},
};

// Returns an empty view for a name with no adjusted spelling, and callers read empty as "leave
// unchanged".
template <std::size_t N>
std::string_view Lookup(const NamePair (&table)[N], std::string_view lowered) {
  // lower_bound finds the first entry not less than the name. For "viewboxx" that is "viewtarget",
  // so the equality test below is still needed to reject it.
  auto it = std::lower_bound(std::begin(table), std::end(table), lowered,
                             [](const NamePair& p, std::string_view n) { return p.lowered < n; });
  // Example: "viewbox" lands exactly on its entry and yields "viewBox"; "rect" lands on "refx",
  // which does not match, so the result is empty.
  return (it != std::end(table) && it->lowered == lowered) ? it->adjusted : std::string_view();
}

// The element exposes its attribute array as const, and the adjusters below rename entries in that
// same array rather than building a new one.
Attribute* MutableAttributes(Node* element) { return const_cast<Attribute*>(element->attributes); }

}  // namespace

// The SVG tag table is searched the same way, and an empty result tells the caller to keep the
// lowered name.
std::string_view AdjustedSvgTagName(std::string_view lowered) { return Lookup(kSvgTagNames, lowered); }

void AdjustSvgAttributes(Node* element) {
  Attribute* attributes = MutableAttributes(element);
  for (std::uint32_t i = 0; i < element->attribute_count; ++i) {
    // The new name points into the static table, so it needs no arena copy.
    std::string_view adjusted = Lookup(kSvgAttributeNames, attributes[i].name);
    if (!adjusted.empty()) attributes[i].name = adjusted;
  }
}

// MathML has a single attribute whose case differs, so an exact comparison is enough here.
void TreeBuilder::AdjustMathMlAttributes(Node* element) {
  Attribute* attributes = MutableAttributes(element);
  for (std::uint32_t i = 0; i < element->attribute_count; ++i) {
    if (attributes[i].name == "definitionurl") attributes[i].name = "definitionURL";
  }
}

void TreeBuilder::AdjustForeignAttributes(Node* element) {
  Attribute* attributes = MutableAttributes(element);
  for (std::uint32_t i = 0; i < element->attribute_count; ++i) {
    Attribute& a = attributes[i];
    std::string_view n = a.name;
    // Only these exact names get namespaced. An attribute such as "xlink:foo" stays one plain name
    // containing a colon.
    if (n == "xlink:actuate" || n == "xlink:arcrole" || n == "xlink:href" || n == "xlink:role" || n == "xlink:show" ||
        n == "xlink:title" || n == "xlink:type" || n == "xml:lang" || n == "xml:space" || n == "xmlns:xlink") {
      // Every listed name has a colon, so `colon` is never npos here. For "xlink:href" the prefix
      // becomes "xlink" and the name "href", both views into the original name.
      std::size_t colon = n.find(':');
      a.prefix = n.substr(0, colon);
      a.name = n.substr(colon + 1);
    } else if (n == "xmlns") {
      a.prefix = "xmlns";
    }
  }
}

namespace {

// Decides whether a token inside SVG or MathML is really HTML. Among end tags, only br and p
// qualify. A start-tag font qualifies only with a color, face or size attribute, so a bare <font>
// inside svg stays a foreign element.
bool BreaksOutOfForeignContent(const Token& t) {
  if (t.type == TokenType::kEndTag) return t.tag == Tag::kBr || t.tag == Tag::kP;
  switch (t.tag) {
    case Tag::kB:
    case Tag::kBig:
    case Tag::kBlockquote:
    case Tag::kBody:
    case Tag::kBr:
    case Tag::kCenter:
    case Tag::kCode:
    case Tag::kDd:
    case Tag::kDiv:
    case Tag::kDl:
    case Tag::kDt:
    case Tag::kEm:
    case Tag::kEmbed:
    case Tag::kH1:
    case Tag::kH2:
    case Tag::kH3:
    case Tag::kH4:
    case Tag::kH5:
    case Tag::kH6:
    case Tag::kHead:
    case Tag::kHr:
    case Tag::kI:
    case Tag::kImg:
    case Tag::kLi:
    case Tag::kListing:
    case Tag::kMenu:
    case Tag::kMeta:
    case Tag::kNobr:
    case Tag::kOl:
    case Tag::kP:
    case Tag::kPre:
    case Tag::kRuby:
    case Tag::kS:
    case Tag::kSmall:
    case Tag::kSpan:
    case Tag::kStrong:
    case Tag::kStrike:
    case Tag::kSub:
    case Tag::kSup:
    case Tag::kTable:
    case Tag::kTt:
    case Tag::kU:
    case Tag::kUl:
    case Tag::kVar: return true;
    case Tag::kFont:
      for (const TokenAttribute& a : t.attributes) {
        if (a.name == "color" || a.name == "face" || a.name == "size") return true;
      }
      return false;
    default: return false;
  }
}

// This is the stop point when popping out of foreign content. It accepts any HTML element, the
// MathML mi, mo, mn, ms and mtext elements, and annotation-xml with an HTML encoding. Every other
// non-HTML node, SVG included, passes only as foreignObject, desc or title.
bool IsHtmlOrIntegrationPoint(const Node* n) {
  if (n->ns == Namespace::kHtml) return true;
  if (n->ns == Namespace::kMathMl) {
    if (n->tag == Tag::kMi || n->tag == Tag::kMo || n->tag == Tag::kMn || n->tag == Tag::kMs || n->tag == Tag::kMtext) {
      return true;
    }
    if (n->tag == Tag::kAnnotationXml) {
      auto encoding = GetAttribute(*n, "encoding");
      return encoding && (EqualsIgnoringAsciiCase(*encoding, "text/html") ||
                          EqualsIgnoringAsciiCase(*encoding, "application/xhtml+xml"));
    }
    return false;
  }
  return n->tag == Tag::kForeignObject || n->tag == Tag::kDesc || n->tag == Tag::kTitle;
}

}  // namespace

void TreeBuilder::ForeignContent(Token& t) {
  switch (t.type) {
    case TokenType::kCharacters: {
      std::string_view text = t.characters;
      std::string replaced;
      // Unlike body text, where NUL is dropped, NUL here becomes U+FFFD.
      if (text.find('\0') != std::string_view::npos) {
        for (char c : text) {
          if (c == '\0') {
            replaced.append("\xEF\xBF\xBD");
          } else {
            replaced.push_back(c);
          }
        }
        // `replaced` is declared in this case block and outlives InsertCharacters, so the view
        // stays valid for that call.
        text = replaced;
      }
      // This scans the original characters and skips NULs, so text made only of spaces and NULs
      // leaves frameset_ok_ unchanged.
      for (char c : t.characters) {
        if (!IsHtmlSpace(c) && c != '\0') {
          frameset_ok_ = false;
          break;
        }
      }
      InsertCharacters(text);
      return;
    }
    case TokenType::kComment:
    case TokenType::kDoctype: return InsertCommentOrIgnoreDoctype(t);
    case TokenType::kStartTag:
    case TokenType::kEndTag:
      if (BreaksOutOfForeignContent(t)) {
        while (!IsHtmlOrIntegrationPoint(CurrentNode())) Pop();
        ProcessInMode(mode_, t);
        return;
      }
      if (t.type == TokenType::kStartTag) {
        // A new element takes the namespace of the adjusted current node, so children of an svg
        // element are created as SVG.
        Namespace ns = AdjustedCurrentNode()->ns;
        InsertForeignElement(t, ns);
        if (t.self_closing) Pop();
        return;
      }
      // End tags that do not break out fall through to the stack walk below.
      break;
    case TokenType::kEndOfFile: return;
  }
  // Any other end tag: close the matching foreign element, or hand over to the HTML rules. With no
  // open foreign element of that name the walk would end at an HTML element: skip it.
  if (OpenCount(open_foreign_names_, AsciiLower(t.name)) == 0) {
    ProcessInMode(mode_, t);
    return;
  }
  // The walk starts at the current node and moves down the stack. The name comparison ignores
  // case, because stored names such as "foreignObject" keep their mixed case. Example: with a
  // stack of html, body, svg, g, the tag </svg> passes g, matches svg, and pops both.
  int i = int(open_elements_.size()) - 1;
  Node* node = open_elements_[i];
  while (i > 0) {
    if (EqualsIgnoringAsciiCase(node->name, t.name)) {
      while (CurrentNode() != node) Pop();
      Pop();
      return;
    }
    node = open_elements_[--i];
    // The walk stops at the first HTML element below the current node, and the HTML rules then
    // handle the tag.
    if (node->ns == Namespace::kHtml) {
      ProcessInMode(mode_, t);
      return;
    }
  }
}

}  // namespace core::html

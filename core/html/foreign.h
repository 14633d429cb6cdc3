#pragma once
// Name adjustments for SVG and MathML content: the tokenizer lowers every name, but SVG's
// camel-case names ("foreignObject", "viewBox") and the namespaced attributes ("xlink:href")
// must come back as the foreign vocabularies write them.
#include <string_view>

#include "core/html/document.h"

namespace core::html {

// The camel-case SVG element name for a lowered one, empty when the name needs no change.
std::string_view AdjustedSvgTagName(std::string_view lowered);
void AdjustSvgAttributes(Node* element);
bool IsSpecialElement(const Node* n);
// Elements that end the default scope: html, table, td, th, caption, applet, marquee, object,
// template, and the MathML and SVG integration points.
bool IsDefaultScopeBoundary(const Node* n);

}  // namespace core::html

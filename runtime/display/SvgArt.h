#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::display {

// A leaf showing an SVG document, or one element of it, at the place it has in the document.
// Instances of the same element share the document and one alpha copy for hit tests.
class SvgArt : public DisplayObject {
 public:
  // An empty id shows the whole document. Throws std::invalid_argument for an element the
  // document does not have.
  SvgArt(std::shared_ptr<const render::SvgDocument> document, std::string elementId = "");
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;
  // The last art of a document lets go of what drawing it kept (see SvgDocument::hold).
  ~SvgArt() override;

  const std::shared_ptr<const render::SvgDocument>& document() const { return document_; }
  const std::string& elementId() const { return elementId_; }

  void paintContent(cairo_t* cr) const override;
  // Measured when first asked for (librsvg draws to measure): art placed but never drawn nor
  // hit costs nothing.
  std::optional<geom::Rectangle> contentBounds() const override;
  std::shared_ptr<const HitMask> hitMask() const override;

 private:
  std::shared_ptr<const render::SvgDocument> document_;
  std::string elementId_;
  mutable std::optional<std::optional<geom::Rectangle>> bounds_;
};

}  // namespace runtime::display

#include "runtime/display/SvgArt.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "runtime/display/HitMask.h"

namespace runtime::display {

SvgArt::SvgArt(std::shared_ptr<const render::SvgDocument> document, std::string elementId)
    : document_(std::move(document)), elementId_(std::move(elementId)) {
  if (!document_) throw std::invalid_argument("SVG art needs a document");
  // Known from the document's XML: art placed but never drawn costs librsvg no parsing.
  if (!document_->declaresElement(elementId_)) {
    throw std::invalid_argument("the SVG document has no element \"" + elementId_ + "\"");
  }
  document_->hold();
}

SvgArt::~SvgArt() { document_->release(); }

std::optional<geom::Rectangle> SvgArt::contentBounds() const {
  if (!bounds_) bounds_ = document_->bounds(elementId_);
  return *bounds_;
}

void SvgArt::paintContent(cairo_t* cr) const { document_->render(cr, elementId_); }

std::shared_ptr<const HitMask> SvgArt::hitMask() const {
  // Shared by every instance of the element while any of them holds it.
  using Key = std::pair<const render::SvgDocument*, std::string>;
  static std::map<Key, std::weak_ptr<const HitMask>> shared;
  const Key key{document_.get(), elementId_};
  if (auto mask = shared[key].lock()) return mask;
  // Expired masks are swept only when a new one is about to be built. This key's own entry is
  // spared because it is filled just below.
  for (auto it = shared.begin(); it != shared.end();) {
    it = it->second.expired() && it->first != key ? shared.erase(it) : std::next(it);
  }
  auto mask = HitMask::of(*this);
  shared[key] = mask;
  return mask;
}

}  // namespace runtime::display

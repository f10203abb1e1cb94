// A line geometry: its chains, held as given. Until the line definitions draw it, pass 0 draws
// the chains thin and dark and the line is complete after pass 1.
#pragma once

#include <vector>

#include "TavChain.h"
#include "TavGeometryInterface.h"

namespace TavLib {

class TavLineGeometry : public TavGeometryInterface {
 public:
  TavLineGeometry(TavGeometryType type, std::vector<TavChain> chains) : m_type(type), m_chains(std::move(chains)) {}

  TavGeometryType Type() const override { return m_type; }
  std::vector<TavChain> chains() const { return m_chains; }
  const std::vector<TavChain>& chainList() const { return m_chains; }
  bool Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
              TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context, int pass) override;

 private:
  TavGeometryType m_type;
  std::vector<TavChain> m_chains;
};

}  // namespace TavLib

// The label placer's callback: an accepted label becomes a render position of its level's list.
#pragma once

#include "TavContourLabelCallbackInterface.h"
#include "TavRenderPosition.h"

namespace TavLib {

class DepthContourCallback : public TavContourLabelCallbackInterface {
 public:
  explicit DepthContourCallback(TavRenderPositionVectorsPtr positions) : m_positions(std::move(positions)) {}
  void ContourLabelCallback(int level, double x, double y, double angle) override;

 private:
  TavRenderPositionVectorsPtr m_positions;
};

}  // namespace TavLib

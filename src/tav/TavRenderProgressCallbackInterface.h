// What a render pass reports: the share of its tiles handled, the tile count, the index of the
// tile at hand, how many tiles were cached (handled first) and the frame being drawn. Told
// before each tile and once at the end of a complete pass.
#pragma once

#include <QSharedPointer>

namespace TavLib {

class TavFrame;

class TavRenderProgressCallbackInterface {
 public:
  virtual void RenderProgressCallback() = 0;
  virtual ~TavRenderProgressCallbackInterface() = default;

  int GetTileCount() const { return m_tileCount; }
  void SetTileCount(int count) { m_tileCount = count; }
  int GetTileIndex() const { return m_tileIndex; }
  void SetTileIndex(int index) { m_tileIndex = index; }
  int GetCachedTileCount() const { return m_cachedCount; }
  void SetCachedTileCount(int count) { m_cachedCount = count; }
  float PercentageComplete() const { return m_percentageComplete; }
  void SetPercentageComplete(float percentage) { m_percentageComplete = percentage; }
  TavFrame* GetFrame() const { return m_frame; }
  void SetFrame(TavFrame* frame) { m_frame = frame; }

  float m_percentageComplete = 0.0f;
  int m_tileCount = 0;
  int m_tileIndex = 0;
  int m_cachedCount = 0;
  TavFrame* m_frame = nullptr;  // not owned
};

using TavRenderProgressCallbackPtr = QSharedPointer<TavRenderProgressCallbackInterface>;

}  // namespace TavLib

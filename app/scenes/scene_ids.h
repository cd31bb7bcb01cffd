#pragma once
// Scene indexes.
namespace app {
constexpr int kStartScene = 0;
constexpr int kWorkspaceScene = 1;
constexpr int kAnatomyScene = 2;
}  // namespace app

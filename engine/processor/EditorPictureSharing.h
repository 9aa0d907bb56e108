#pragma once

#include <memory>

namespace murok
{
// A share in the pictures that editors compose and that every instance's editors draw alike (the
// background composed at each interface size in use). Composing them again at every open costs a
// large part of the open, so they stay while any instance holds a share, not only while an editor
// is open, and go with the last share. Each processor holds one from its construction; the editor
// defines what is shared (editor/RenderedBackground.cpp). Any thread.
std::shared_ptr<void> shareEditorPictures();
} // namespace murok

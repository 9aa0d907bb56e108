// The preset menu's save and delete flows; not wired yet.
#include "editor/MuROKAudioProcessorEditor.h"

void MuROKAudioProcessorEditor::showSavePresetDialog() {}

void MuROKAudioProcessorEditor::deleteCurrentPreset() {}

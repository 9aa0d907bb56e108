# Sources of this folder, added to the plug-in's shared code.

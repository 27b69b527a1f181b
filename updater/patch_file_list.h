// Placeholder until the patch file list lands.
#pragma once
class PatchFileList {};

// Placeholder until the uninstall log lands.
#pragma once
class UninstallLog {};

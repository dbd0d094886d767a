// Registration of the shell components for data.
#pragma once

void RegisterShellTypes();

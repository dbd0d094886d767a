// Registration of the post-draw activation and force components for data.
#pragma once

void RegisterActivationTypes();

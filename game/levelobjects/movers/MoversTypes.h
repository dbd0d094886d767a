// Registration of the moving, rotating and scaling hazards for data.
#pragma once

void RegisterMoversTypes();

// Registration of the advertising components for data.
#pragma once

void RegisterAdsTypes();

// Least forms of the imagery services (see the header).
#include "t_chart_photos_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// No photo catalogue is read: no chart has photos.
LEAST_FORM SINT ap_GetBestTopdownPhotosInfoInViewInDevice(SINT, AP_CHARTCONFIG*, BOOL, double, SINT, SINT, SINT, SINT,
                                                          AP_SECTIONCONTEXT*, AP_TOPDOWN_INFO_PHOTOS* pPhotos)
{
  if (pPhotos) pPhotos->iNoOfPhotos = 0;
  return AP_NO_PHOTO;
}

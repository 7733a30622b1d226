// The one copy of stb_image for every test that reads back PNGs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

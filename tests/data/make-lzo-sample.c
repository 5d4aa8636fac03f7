/* Writes lzo1x-sample.bin: the text of dependencies_test.cpp's lzoSampleText() compressed with
 * liblzo2's LZO1X-1, as the skin builder compresses skins. Run natively:
 *   cc make-lzo-sample.c -llzo2 -o /tmp/make-lzo-sample && /tmp/make-lzo-sample > lzo1x-sample.bin
 */
#include <lzo/lzo1x.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    static unsigned char text[4096], packed[8192], work[LZO1X_1_MEM_COMPRESS];
    size_t length = 0;
    for (int i = 0; i < 64; ++i) {
        memcpy(text + length, "Sorvo looks words up. ", 22);
        length += 22;
    }
    lzo_uint packedLength = 0;
    if (lzo_init() != LZO_E_OK || lzo1x_1_compress(text, length, packed, &packedLength, work) != LZO_E_OK)
        return 1;
    fwrite(packed, 1, packedLength, stdout);
    return 0;
}

# Seeds of the lake-map symbol-picture target: small 8-bit BMP files, bottom-up and top-down.
from PIL import Image

five = Image.new('P', (5, 3))
five.putpalette([c for i in range(256) for c in (i, 255 - i, i // 2)])
five.putdata([(x + 7 * y) % 256 for y in range(3) for x in range(5)])
five.save('five.bmp')
Image.new('P', (1, 1)).save('one.bmp')
data = bytearray(open('five.bmp', 'rb').read())
data[22:26] = (-3).to_bytes(4, 'little', signed=True)
open('down.bmp', 'wb').write(data)

"""What the X server shows, through libX11 and libXrandr (both come with SDL2), for the tests that
run the game in a window under Xvfb: display modes, a top-level window's place, and the picture
of the whole screen. PNG files are read and written here too, so no image package is needed."""
import ctypes
import struct
import zlib

_x11 = ctypes.CDLL("libX11.so.6")
_xrandr = ctypes.CDLL("libXrandr.so.2")

_ulong = ctypes.c_ulong
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, _ulong, ctypes.POINTER(_ulong), ctypes.POINTER(_ulong),
                            ctypes.POINTER(ctypes.POINTER(_ulong)), ctypes.POINTER(ctypes.c_uint)]
_x11.XFetchName.argtypes = [ctypes.c_void_p, _ulong, ctypes.POINTER(ctypes.c_char_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, _ulong, ctypes.POINTER(_ulong)] + [
    ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, _ulong, _ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(_ulong)]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", _ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", _ulong),
                ("backing_pixel", _ulong), ("save_under", ctypes.c_int), ("colormap", _ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", _ulong), ("green_mask", _ulong), ("blue_mask", _ulong)]


class _ModeInfo(ctypes.Structure):
    _fields_ = [("id", _ulong), ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                ("dotClock", _ulong), ("hSyncStart", ctypes.c_uint), ("hSyncEnd", ctypes.c_uint),
                ("hTotal", ctypes.c_uint), ("hSkew", ctypes.c_uint), ("vSyncStart", ctypes.c_uint),
                ("vSyncEnd", ctypes.c_uint), ("vTotal", ctypes.c_uint), ("name", ctypes.c_char_p),
                ("nameLength", ctypes.c_uint), ("modeFlags", _ulong)]


class _ScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", _ulong), ("configTimestamp", _ulong), ("ncrtc", ctypes.c_int),
                ("crtcs", ctypes.POINTER(_ulong)), ("noutput", ctypes.c_int),
                ("outputs", ctypes.POINTER(_ulong)), ("nmode", ctypes.c_int),
                ("modes", ctypes.POINTER(_ModeInfo))]


_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _ulong, ctypes.POINTER(_Attributes)]
_x11.XGetImage.restype = ctypes.POINTER(_Image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, _ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, _ulong, ctypes.c_int]
_xrandr.XRRGetScreenResources.restype = ctypes.POINTER(_ScreenResources)
_xrandr.XRRGetScreenResources.argtypes = [ctypes.c_void_p, _ulong]
_xrandr.XRRCreateMode.restype = _ulong
_xrandr.XRRCreateMode.argtypes = [ctypes.c_void_p, _ulong, ctypes.POINTER(_ModeInfo)]
_xrandr.XRRAddOutputMode.argtypes = [ctypes.c_void_p, _ulong, _ulong]
_xrandr.XRRFreeScreenResources.argtypes = [ctypes.POINTER(_ScreenResources)]

_IS_VIEWABLE = 2
_Z_PIXMAP = 2

# A window can go between listing it and asking of it (the game remakes its window when it changes
# mode); Xlib's default handler would end this process on the error that follows. The errors are
# counted instead, and a walk over the windows that met one answers nothing, to be asked again.
_errors = [0]
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _count_error(display, event):
    _errors[0] += 1
    return 0


_on_error = _ERROR_HANDLER(_count_error)
_x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x11.XSetErrorHandler(_on_error)


class Display:
    def __init__(self):
        self.handle = _x11.XOpenDisplay(None)
        if not self.handle:
            raise RuntimeError("cannot open the X display")
        self.root = _x11.XDefaultRootWindow(self.handle)

    def size(self):
        return self.geometry(self.root)[2:]

    def add_modes(self, sizes):
        """Offers more display modes on the first output, as a real monitor would."""
        res = _xrandr.XRRGetScreenResources(self.handle, self.root)
        if not res or res.contents.noutput < 1:
            raise RuntimeError("the X server offers no output to add modes to")
        output = res.contents.outputs[0]
        known = {(res.contents.modes[i].width, res.contents.modes[i].height)
                 for i in range(res.contents.nmode)}
        _xrandr.XRRFreeScreenResources(res)
        for w, h in sizes:
            if (w, h) in known:
                continue
            name = f"{w}x{h}".encode()
            info = _ModeInfo(0, w, h, w * h * 60, w, w, w, 0, h, h, h, name, len(name), 0)
            mode = _xrandr.XRRCreateMode(self.handle, self.root, ctypes.byref(info))
            _xrandr.XRRAddOutputMode(self.handle, output, mode)
        _x11.XSync(self.handle, 0)

    def geometry(self, window):
        root, x, y = _ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x11.XGetGeometry(self.handle, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                          ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        ax, ay, child = ctypes.c_int(), ctypes.c_int(), _ulong()
        _x11.XTranslateCoordinates(self.handle, window, self.root, 0, 0, ctypes.byref(ax),
                                   ctypes.byref(ay), ctypes.byref(child))
        return ax.value, ay.value, w.value, h.value

    def find_window(self, title):
        """(x, y, width, height) of the viewable window of that title, or None (also when a window
        went during the walk)."""
        errors = _errors[0]
        stack = [self.root]
        while stack:
            window = stack.pop()
            name = ctypes.c_char_p()
            if _x11.XFetchName(self.handle, window, ctypes.byref(name)) and name.value:
                found = name.value.decode(errors="replace") == title
                _x11.XFree(name)
                attributes = _Attributes()
                _x11.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes))
                if found and attributes.map_state == _IS_VIEWABLE:
                    place = self.geometry(window)
                    _x11.XSync(self.handle, 0)
                    return place if _errors[0] == errors else None
            root, parent = _ulong(), _ulong()
            children, count = ctypes.POINTER(_ulong)(), ctypes.c_uint()
            if _x11.XQueryTree(self.handle, window, ctypes.byref(root), ctypes.byref(parent),
                               ctypes.byref(children), ctypes.byref(count)):
                stack.extend(children[i] for i in range(count.value))
                if children:
                    _x11.XFree(children)
        return None

    def capture(self):
        """The whole screen as (width, height, rows of RGB bytes)."""
        w, h = self.size()
        image = _x11.XGetImage(self.handle, self.root, 0, 0, w, h, ~0 & 0xFFFFFFFF, _Z_PIXMAP)
        if not image:
            raise RuntimeError("cannot read the screen")
        img = image.contents
        if img.bits_per_pixel != 32 or img.byte_order != 0:
            raise RuntimeError(f"unexpected screen format: {img.bits_per_pixel} bits per pixel")
        raw = ctypes.string_at(img.data, img.bytes_per_line * h)
        rows = []
        for y in range(h):
            line = raw[y * img.bytes_per_line:y * img.bytes_per_line + 4 * w]
            rgb = bytearray(3 * w)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]  # BGRX
            rows.append(bytes(rgb))
        return w, h, rows


def write_png(path, width, height, rows):
    """Rows of RGB bytes, top first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB or RGBA PNG as (width, height, rows of RGB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    step = 3 if colour == 2 else 4
    stride = width * step
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[0::step], line[1::step], line[2::step]
        rows.append(bytes(rgb))
    return width, height, rows

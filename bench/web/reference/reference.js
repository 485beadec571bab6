// A plain WebGL 2 page drawing the demo's bump-mapped square (?phase=8) or
// cube (?phase=11), both with the earth, the way one would write it by hand: the
// sphere map rendered every frame from the cube map into a texture, the
// object with its sphere-map coordinate from the vertex shader and the
// bump-moved read in the fragment shader, the six-face skybox, and about 90
// glyph quads of status text rewritten every frame. The yardstick the
// page's own frame and start-up are measured against (bench_page.mjs).
// window.referenceSeen: firstFrame (performance.now() at the first frame
// drawn), frames, frameTimes, failure.
"use strict";
(function () {
  var seen = window.referenceSeen = { firstFrame: null, frames: 0, frameTimes: [], failure: null };
  var phase = Number(new URLSearchParams(location.search).get("phase") || 8) === 11 ? 11 : 8;
  var canvas = document.getElementById("reference-canvas");
  var gl = canvas.getContext("webgl2", { antialias: false, alpha: false });
  var SPHERE_MAP_SIZE = 256;
  var FACES = ["right", "left", "top", "bottom", "back", "front"];

  // ---- matrices, column-major -------------------------------------------
  function multiply(a, b) {
    var out = new Float32Array(16);
    for (var c = 0; c < 4; ++c)
      for (var r = 0; r < 4; ++r) {
        var s = 0;
        for (var k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
        out[c * 4 + r] = s;
      }
    return out;
  }
  function ortho(l, r, b, t, n, f) {
    var m = new Float32Array(16);
    m[0] = 2 / (r - l); m[5] = 2 / (t - b); m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l); m[13] = -(t + b) / (t - b); m[14] = -(f + n) / (f - n); m[15] = 1;
    return m;
  }
  function perspective(fovy, aspect, n, f) {
    var m = new Float32Array(16), q = 1 / Math.tan(fovy * Math.PI / 360);
    m[0] = q / aspect; m[5] = q; m[10] = (f + n) / (n - f); m[11] = -1; m[14] = 2 * f * n / (n - f);
    return m;
  }
  function normalize(v) {
    var l = Math.hypot(v[0], v[1], v[2]);
    return [v[0] / l, v[1] / l, v[2] / l];
  }
  function cross(a, b) { return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]; }
  // Rows right, up, -forward: the view's rotation.
  function rotationRows(right, up, back) {
    return new Float32Array([right[0], up[0], back[0], 0, right[1], up[1], back[1], 0,
                             right[2], up[2], back[2], 0, 0, 0, 0, 1]);
  }

  // The start view of the demo: orbiting the origin at 1.74, slightly turned.
  var forward = normalize([0.19, 0.47, -0.86]);
  var right = normalize(cross(forward, [-0.10, 0.88, 0.45]));
  var up = cross(right, forward);
  var back = [-forward[0], -forward[1], -forward[2]];
  var eye = [-1.74 * forward[0], -1.74 * forward[1], -1.74 * forward[2]];
  var rotation = rotationRows(right, up, back);
  var view = rotationRows(right, up, back);
  view[12] = -(right[0] * eye[0] + right[1] * eye[1] + right[2] * eye[2]);
  view[13] = -(up[0] * eye[0] + up[1] * eye[1] + up[2] * eye[2]);
  view[14] = -(back[0] * eye[0] + back[1] * eye[1] + back[2] * eye[2]);
  var projection = perspective(45, 800 / 600, 0.1, 100);
  var screen = ortho(0, 800, 0, 600, -1, 1);
  var sphereProjection = multiply(ortho(-1, 1, -1, 1, -1, 200), rotation);
  // The rotation is orthonormal: its inverse is its transpose.
  var eyeOffset = [-200 * back[0], -200 * back[1], -200 * back[2]];
  var skyTransform = multiply(projection, view);

  // ---- shaders ---------------------------------------------------------
  var CUBE_VS = "#version 300 es\n" +
    "layout(location=0) in vec3 position; layout(location=1) in vec3 normal;\n" +
    "uniform mat4 rotatedProjection; uniform vec3 eyeOffset; out vec3 direction;\n" +
    "void main() { vec3 e = position + eyeOffset; vec3 u = normalize(e);\n" +
    "  direction = u - 2.0 * dot(normal, u) * normal; gl_Position = rotatedProjection * vec4(e, 1.0); }\n";
  var CUBE_FS = "#version 300 es\nprecision mediump float;\n" +
    "uniform samplerCube environment; in vec3 direction; out vec4 color;\n" +
    "void main() { color = vec4(texture(environment, direction).rgb, 1.0); }\n";
  var OBJECT_VS = "#version 300 es\n" +
    "layout(location=0) in vec3 position; layout(location=1) in vec3 normal; layout(location=2) in vec2 surface;\n" +
    "uniform mat4 modelview; uniform mat4 projection; out vec2 reflection; out vec2 surfaceCoord;\n" +
    "void main() { vec4 e = modelview * vec4(position, 1.0); vec3 n = mat3(modelview) * normal;\n" +
    "  vec3 u = normalize(e.xyz); vec3 r = u - 2.0 * dot(u, n) * n;\n" +
    "  float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));\n" +
    "  reflection = r.xy / m + 0.5; surfaceCoord = surface; gl_Position = projection * e; }\n";
  var BUMP_FS = "#version 300 es\nprecision mediump float;\n" +
    "uniform sampler2D environment; uniform sampler2D bumpMap; uniform sampler2D earth;\n" +
    "in vec2 reflection; in vec2 surfaceCoord; out vec4 color;\n" +
    "void main() { vec2 offset = texture(bumpMap, surfaceCoord).rg - 0.498;\n" +
    "  vec3 c = texture(environment, reflection + offset).rgb;\n" +
    "  c = min(c + texture(earth, surfaceCoord).rgb, 1.0);\n" +
    "  color = vec4(c, 1.0); }\n";
  var TEXTURED_VS = "#version 300 es\n" +
    "layout(location=0) in vec3 position; layout(location=2) in vec2 surface;\n" +
    "uniform mat4 transform; out vec2 surfaceCoord;\n" +
    "void main() { surfaceCoord = surface; gl_Position = transform * vec4(position, 1.0); }\n";
  var TEXTURED_FS = "#version 300 es\nprecision mediump float;\n" +
    "uniform sampler2D picture; in vec2 surfaceCoord; out vec4 color;\n" +
    "void main() { color = texture(picture, surfaceCoord); }\n";

  function program(vs, fs) {
    var p = gl.createProgram();
    [[gl.VERTEX_SHADER, vs], [gl.FRAGMENT_SHADER, fs]].forEach(function (s) {
      var shader = gl.createShader(s[0]);
      gl.shaderSource(shader, s[1]);
      gl.compileShader(shader);
      gl.attachShader(p, shader);
    });
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) throw new Error("link: " + gl.getProgramInfoLog(p));
    var u = { program: p };
    for (var i = 0, n = gl.getProgramParameter(p, gl.ACTIVE_UNIFORMS); i < n; ++i) {
      var name = gl.getActiveUniform(p, i).name;
      u[name] = gl.getUniformLocation(p, name);
    }
    gl.useProgram(p);
    if (u.bumpMap) gl.uniform1i(u.bumpMap, 1);
    if (u.earth) gl.uniform1i(u.earth, 2);
    return u;
  }

  // ---- meshes: position, normal, surface (8 floats) ---------------------
  function grid(out, indices, origin, edgeU, edgeV, normal, cells) {
    var first = out.length / 8;
    for (var i = 0; i <= cells; ++i)
      for (var j = 0; j <= cells; ++j) {
        var s = j / cells, t = i / cells;
        out.push(origin[0] + s * edgeU[0] + t * edgeV[0], origin[1] + s * edgeU[1] + t * edgeV[1],
                 origin[2] + s * edgeU[2] + t * edgeV[2], normal[0], normal[1], normal[2], s, t);
      }
    for (i = 0; i < cells; ++i)
      for (j = 0; j < cells; ++j) {
        var a = first + i * (cells + 1) + j, b = a + cells + 1;
        indices.push(a, b, a + 1, b, a + 1, b + 1);
      }
  }
  function sphere(stacks, slices) {
    var v = [], idx = [];
    for (var i = 0; i <= stacks; ++i) {
      var theta = i / stacks * Math.PI - Math.PI / 2;
      for (var j = 0; j <= slices; ++j) {
        var phi = j / slices * 2 * Math.PI;
        var x = Math.cos(theta) * Math.sin(phi), y = Math.sin(theta), z = Math.cos(theta) * Math.cos(phi);
        v.push(x, y, z, x, y, z, j / slices, i / stacks);
      }
    }
    for (i = 0; i < stacks; ++i)
      for (j = 0; j < slices; ++j) {
        var a = i * (slices + 1) + j, b = a + slices + 1;
        idx.push(a, b, a + 1, b, a + 1, b + 1);
      }
    return { vertices: v, indices: idx };
  }
  function boxFaces(h, cells, inside) {
    var e = 2 * h, v = [], idx = [];
    var faces = [[[-h, -h, -h], [0, 0, e], [0, e, 0], [-1, 0, 0]], [[h, -h, h], [0, 0, -e], [0, e, 0], [1, 0, 0]],
                 [[-h, -h, -h], [e, 0, 0], [0, 0, e], [0, -1, 0]], [[-h, h, h], [e, 0, 0], [0, 0, -e], [0, 1, 0]],
                 [[h, -h, -h], [-e, 0, 0], [0, e, 0], [0, 0, -1]], [[-h, -h, h], [e, 0, 0], [0, e, 0], [0, 0, 1]]];
    faces.forEach(function (f) {
      var n = inside ? [-f[3][0], -f[3][1], -f[3][2]] : f[3];
      grid(v, idx, f[0], f[1], f[2], n, cells);
    });
    return { vertices: v, indices: idx };
  }
  function meshArray(mesh) {
    var vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(mesh.vertices), gl.STATIC_DRAW);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array(mesh.indices), gl.STATIC_DRAW);
    [[0, 3, 0], [1, 3, 12], [2, 2, 24]].forEach(function (a) {
      gl.enableVertexAttribArray(a[0]);
      gl.vertexAttribPointer(a[0], a[1], gl.FLOAT, false, 32, a[2]);
    });
    gl.bindVertexArray(null);
    return { vao: vao, count: mesh.indices.length };
  }

  // ---- textures ----------------------------------------------------------
  function texture2D(source, repeat, mipmapped) {
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    if (source) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, gl.RGB, gl.UNSIGNED_BYTE, source);
    var wrap = repeat ? gl.REPEAT : gl.CLAMP_TO_EDGE;
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, wrap);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, wrap);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, mipmapped ? gl.LINEAR_MIPMAP_LINEAR : gl.LINEAR);
    if (mipmapped) gl.generateMipmap(gl.TEXTURE_2D);
    return t;
  }
  // Sobel slopes of the height map's red channel (columns wrap, rows clamp),
  // normalised and stored as bytes: red and green tilt the reflection.
  function bumpTexture(bitmap) {
    var w = bitmap.width, h = bitmap.height;
    var c = new OffscreenCanvas(w, h).getContext("2d");
    c.drawImage(bitmap, 0, 0);
    var src = c.getImageData(0, 0, w, h).data, out = new Uint8Array(w * h * 3);
    function at(x, y) {
      x = (x + w) % w;
      y = y < 0 ? 0 : y >= h ? h - 1 : y;
      return src[(y * w + x) * 4];
    }
    for (var y = 0; y < h; ++y)
      for (var x = 0; x < w; ++x) {
        var dx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) -
                  at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1)) / 255;
        var dy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) -
                  at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1)) / 255;
        var l = Math.sqrt(dx * dx + dy * dy + 1), o = (y * w + x) * 3;
        out[o] = (-dx / l + 1) * 127.5;
        out[o + 1] = (-dy / l + 1) * 127.5;
        out[o + 2] = (1 / l + 1) * 127.5;
      }
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    var t = texture2D(null, true, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, w, h, 0, gl.RGB, gl.UNSIGNED_BYTE, out);
    return t;
  }
  function cubeTexture(faces) {
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_CUBE_MAP, t);
    faces.forEach(function (bitmap, i) {
      gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, gl.RGB8, gl.RGB, gl.UNSIGNED_BYTE, bitmap);
    });
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
    gl.generateMipmap(gl.TEXTURE_CUBE_MAP);
    return t;
  }

  // ---- text: 16 x 16 cells of the font picture, 11 pixels apart ---------
  var MAX_GLYPHS = 128;
  var glyphData = new Float32Array(MAX_GLYPHS * 4 * 8);
  function layOut(n, column, row, text) {
    var x = column * 11, y = 600 - 16 - row * 16;
    for (var i = 0; i < text.length && n < MAX_GLYPHS; ++i, x += 11) {
      var cell = text.charCodeAt(i) - 32;
      if (cell < 0 || cell >= 256) continue;
      var s0 = (cell % 16) / 16, t1 = 1 - Math.floor(cell / 16) / 16, s1 = s0 + 1 / 16, t0 = t1 - 1 / 16;
      var corners = [[x, y, s0, t0], [x + 16, y, s1, t0], [x + 16, y + 16, s1, t1], [x, y + 16, s0, t1]];
      for (var k = 0; k < 4; ++k) {
        var o = (n * 4 + k) * 8;
        glyphData[o] = corners[k][0]; glyphData[o + 1] = corners[k][1]; glyphData[o + 2] = 0;
        glyphData[o + 6] = corners[k][2]; glyphData[o + 7] = corners[k][3];
      }
      ++n;
    }
    return n;
  }
  var DESCRIPTION = (phase === 8 ? "Bump mapped square" : "Bump mapped cube") + " with the earth, environment map";
  function statusGlyphs(rate) {
    var n = layOut(0, 0, 0, rate.toFixed(2) + " fps");
    n = layOut(n, 48, 0, "Q3 MOUSE  WALK & STRED");
    return layOut(n, 0, 1, "Phase " + phase + "/11  " + DESCRIPTION);
  }

  // ---- start-up and the frame loop ----------------------------------------
  function fetchFile(name) {
    return fetch("data/" + name).then(function (r) {
      if (!r.ok) throw new Error(name + ": " + r.status);
      return r.blob();
    });
  }
  function decode(blob, flip) { return createImageBitmap(blob, { imageOrientation: flip ? "flipY" : "none" }); }
  function load(name) { return fetchFile(name).then(function (b) { return decode(b, true); }); }
  // Each face once from the network: decoded upright for the skybox and as
  // stored for the cube map.
  var faces = Promise.all(FACES.map(function (f) { return fetchFile("opengl/" + f + ".jpg"); }));

  Promise.all([load("base.jpg"), load("bump.jpg"), load("font.bmp")].concat(
      FACES.map(function (f, i) { return faces.then(function (b) { return decode(b[i], true); }); }),
      FACES.map(function (f, i) { return faces.then(function (b) { return decode(b[i], false); }); })))
      .then(function (bitmaps) {
    var base = texture2D(bitmaps[0], false, true);
    var bump = bumpTexture(bitmaps[1]);
    var font = texture2D(bitmaps[2], true, true);
    var skybox = bitmaps.slice(3, 9).map(function (b) { return texture2D(b, false, true); });
    var cube = cubeTexture(bitmaps.slice(9, 15));

    var sphereMap = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, sphereMap);
    gl.texStorage2D(gl.TEXTURE_2D, 9, gl.RGB8, SPHERE_MAP_SIZE, SPHERE_MAP_SIZE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
    var framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, sphereMap, 0);
    var depth = gl.createRenderbuffer();
    gl.bindRenderbuffer(gl.RENDERBUFFER, depth);
    gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT24, SPHERE_MAP_SIZE, SPHERE_MAP_SIZE);
    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER, depth);
    if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) throw new Error("framebuffer");
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);

    var cubeProgram = program(CUBE_VS, CUBE_FS);
    var objectProgram = program(OBJECT_VS, BUMP_FS);
    var texturedProgram = program(TEXTURED_VS, TEXTURED_FS);
    var sphereMesh = meshArray(sphere(40, 40));
    var square = { vertices: [], indices: [] };
    grid(square.vertices, square.indices, [-1, -1, 0], [2, 0, 0], [0, 2, 0], [0, 0, 1], 4);
    var object = meshArray(phase === 8 ? square : boxFaces(0.75, 4, false));
    var sky = meshArray(boxFaces(10, 1, true));

    var text = gl.createVertexArray();
    gl.bindVertexArray(text);
    var textBuffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, textBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, glyphData.byteLength, gl.DYNAMIC_DRAW);
    var quadIndices = new Uint16Array(MAX_GLYPHS * 6);
    for (var g = 0; g < MAX_GLYPHS; ++g) quadIndices.set([g * 4, g * 4 + 1, g * 4 + 2, g * 4, g * 4 + 2, g * 4 + 3], g * 6);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, quadIndices, gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 32, 0);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 2, gl.FLOAT, false, 32, 24);
    gl.bindVertexArray(null);
    gl.depthFunc(gl.LEQUAL);
    gl.clearColor(0, 0, 0, 1);

    var rate = 0;
    function frame() {
      // The sphere map from the cube map, then its mip levels.
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.viewport(0, 0, SPHERE_MAP_SIZE, SPHERE_MAP_SIZE);
      gl.enable(gl.DEPTH_TEST);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.useProgram(cubeProgram.program);
      gl.uniformMatrix4fv(cubeProgram.rotatedProjection, false, sphereProjection);
      gl.uniform3fv(cubeProgram.eyeOffset, eyeOffset);
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_CUBE_MAP, cube);
      gl.bindVertexArray(sphereMesh.vao);
      gl.drawElements(gl.TRIANGLES, sphereMesh.count, gl.UNSIGNED_SHORT, 0);
      gl.bindTexture(gl.TEXTURE_2D, sphereMap);
      gl.generateMipmap(gl.TEXTURE_2D);

      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.viewport(0, 0, 800, 600);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.useProgram(objectProgram.program);
      gl.uniformMatrix4fv(objectProgram.modelview, false, view);
      gl.uniformMatrix4fv(objectProgram.projection, false, projection);
      gl.activeTexture(gl.TEXTURE2);
      gl.bindTexture(gl.TEXTURE_2D, base);
      gl.activeTexture(gl.TEXTURE1);
      gl.bindTexture(gl.TEXTURE_2D, bump);
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, sphereMap);
      gl.bindVertexArray(object.vao);
      gl.drawElements(gl.TRIANGLES, object.count, gl.UNSIGNED_SHORT, 0);

      gl.useProgram(texturedProgram.program);
      gl.uniformMatrix4fv(texturedProgram.transform, false, skyTransform);
      gl.bindVertexArray(sky.vao);
      for (var face = 0; face < 6; ++face) {
        gl.bindTexture(gl.TEXTURE_2D, skybox[face]);
        gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, face * 12);
      }

      gl.disable(gl.DEPTH_TEST);
      var glyphs = statusGlyphs(rate);
      gl.uniformMatrix4fv(texturedProgram.transform, false, screen);
      gl.bindTexture(gl.TEXTURE_2D, font);
      gl.bindVertexArray(text);
      gl.bindBuffer(gl.ARRAY_BUFFER, textBuffer);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, glyphData, 0, glyphs * 32);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_COLOR);
      gl.drawElements(gl.TRIANGLES, glyphs * 6, gl.UNSIGNED_SHORT, 0);
      gl.disable(gl.BLEND);

      // Taken where the page takes its own: the frame handed over.
      var done = performance.now();
      seen.frames++;
      seen.frameTimes.push(done);
      if (seen.frameTimes.length > 600) seen.frameTimes.splice(0, 300);
      if (seen.frames === 1) seen.firstFrame = done;
      else rate = 1000 / (done - seen.frameTimes[seen.frameTimes.length - 2]);
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }).catch(function (e) { seen.failure = String(e && e.stack || e); });
})();

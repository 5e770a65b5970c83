// Draws a node in one flat colour: the picture keeps its shape (its alpha), every pixel takes
// silhoutte_color.
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 silhoutte_color;

void main() {
    float alpha = texture2D(u_texture, v_texCoord).a * v_fragmentColor.a;
    gl_FragColor = vec4(silhoutte_color.rgb * alpha, silhoutte_color.a * alpha);
}
